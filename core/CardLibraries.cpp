// Loading and binding of the card function libraries.
#include "core/CardLibraries.h"

#include "platform/win32/Module.h"

// The one name is both the entry and, as a string, the export looked up. Fn resolves inside each
// class, so the cast takes that model's own pointer type; a missing export leaves the entry null.
#define CARD_LIBRARY_BIND_CALLED(name) \
  name = reinterpret_cast<Fn::name>(GetProcAddress(m_hModule, #name));
// These entries stay plain FARPROC, so no signature is needed here.
#define CARD_LIBRARY_BIND_UNCALLED(name) name = GetProcAddress(m_hModule, #name);
#define CARD_LIBRARY_CLEAR(name) name = nullptr;

// LIST is itself a macro, applied to one macro for called names and one for uncalled. The
// constructor drops Load's result, so failure shows only as a null m_hModule. Entries are cleared
// after FreeLibrary because they would point into a released library. Comments in the body must be
// block comments, since the backslashes join its lines.
#define DEFINE_CARD_LIBRARY(CLASS, LIST)                                    \
  CLASS::CLASS() { Load(); }                                                \
                                                                            \
  CLASS::~CLASS() {                                                         \
    if (m_hModule != nullptr) FreeLibrary(m_hModule);                       \
  }                                                                         \
                                                                            \
  int CLASS::Load() {                                                       \
    m_hModule = LoadLibrary(kLibraryName);                                  \
    if (m_hModule == nullptr) return -1;                                    \
    LIST(CARD_LIBRARY_BIND_CALLED, CARD_LIBRARY_BIND_UNCALLED)              \
    if (auto_set == nullptr || init_board == nullptr) {                     \
      /* Without these two the card cannot be initialised: give it back. */ \
      FreeLibrary(m_hModule);                                               \
      m_hModule = nullptr;                                                  \
      ClearEntries();                                                       \
      return -1;                                                            \
    }                                                                       \
    return 0;                                                               \
  }                                                                         \
                                                                            \
  void CLASS::ClearEntries() { LIST(CARD_LIBRARY_CLEAR, CARD_LIBRARY_CLEAR) }

// Each list must match the class's declaration in the header: a name left out here would stay null
// without any error.
DEFINE_CARD_LIBRARY(CZrv31Lib, ZRV31_FUNCTIONS)
DEFINE_CARD_LIBRARY(CZrv32Lib, ZRV32_FUNCTIONS)
DEFINE_CARD_LIBRARY(CZrv4410Lib, ZRV4410_FUNCTIONS)
