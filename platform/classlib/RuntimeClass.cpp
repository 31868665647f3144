// Run-time class information: creation from the description and the base-chain test.
#include "platform/classlib/RuntimeClass.h"

namespace classlib {
const CRuntimeClass* WndRuntimeClass() {
  static const CRuntimeClass info{"CWnd", nullptr, nullptr};
  return &info;
}
}  // namespace classlib

CWnd* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

const CRuntimeClass* CWnd::GetRuntimeClass() const { return classlib::WndRuntimeClass(); }
