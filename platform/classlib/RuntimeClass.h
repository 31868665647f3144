// Run-time class information of window classes: a class's name and base for kind tests, and,
// for classes declared creatable, a way to make an object of the class from its description
// (a tab control makes its dialog pages this way).
#pragma once

#include "platform/classlib/Wnd.h"

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  CWnd* (*m_pfnCreateObject)();  // null for a class that cannot be made dynamically
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class (the caller owns it), or null when the class is not creatable.
  CWnd* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

namespace classlib {
// The class information of CWnd itself, the root of every chain.
const CRuntimeClass* WndRuntimeClass();
}  // namespace classlib

#define RUNTIME_CLASS(name) (name::GetThisClass())

// In the class body: the class's information and its virtual query.
#define DECLARE_DYNAMIC(name)                                      \
 public:                                                           \
  static const CRuntimeClass* GetThisClass();                      \
  const CRuntimeClass* GetRuntimeClass() const override;

// As DECLARE_DYNAMIC, and the class can be made from its information.
#define DECLARE_DYNCREATE(name) \
  DECLARE_DYNAMIC(name)         \
  static CWnd* CreateObject();

#define VEXO_IMPLEMENT_RUNTIMECLASS(name, base, create)                           \
  const CRuntimeClass* name::GetThisClass() {                                     \
    static const CRuntimeClass info{#name, create, classlib::BaseRuntimeClass<base>()}; \
    return &info;                                                                 \
  }                                                                               \
  const CRuntimeClass* name::GetRuntimeClass() const { return GetThisClass(); }

#define IMPLEMENT_DYNAMIC(name, base) VEXO_IMPLEMENT_RUNTIMECLASS(name, base, nullptr)
#define IMPLEMENT_DYNCREATE(name, base)                      \
  CWnd* name::CreateObject() { return new name; }            \
  VEXO_IMPLEMENT_RUNTIMECLASS(name, base, &name::CreateObject)

namespace classlib {
// The information of a base class: its own when it declares one, else that of CWnd.
template <class Base>
const CRuntimeClass* BaseRuntimeClass() {
  if constexpr (requires { Base::GetThisClass(); }) return Base::GetThisClass();
  else return WndRuntimeClass();
}
}  // namespace classlib
