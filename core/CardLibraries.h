// The three card function libraries, one wrapper per card model. Each wrapper loads its library
// by bare name when it is constructed and binds every name of its model's list, in list order,
// into one function entry per name; the destructor releases the library. The card dispatcher owns
// the only instances; the entries do not change after construction.
#pragma once

#include "platform/cards/CardFunctions.h"
#include "platform/win32/Win32Types.h"

#define CARD_LIBRARY_ENTRY_CALLED(name) Fn::name name = nullptr;
#define CARD_LIBRARY_ENTRY_UNCALLED(name) FARPROC name = nullptr;

// Declares a wrapper class: its handle, then one entry per name of LIST. FN is the namespace of
// the model's pointer types; PULSES is true when the model takes distances as whole pulses.
#define DECLARE_CARD_LIBRARY(CLASS, LIBNAME, LIST, FN, PULSES)                       \
  class CLASS {                                                                      \
   public:                                                                           \
    using Fn = FN;                                                                   \
    static constexpr const char* kLibraryName = LIBNAME;                             \
    static constexpr bool kPulseDistances = PULSES;                                  \
    /* Loads and binds the library (see Load); a failure leaves no handle. */        \
    CLASS();                                                                         \
    virtual ~CLASS();                                                                \
    CLASS(const CLASS&) = delete;                                                    \
    CLASS& operator=(const CLASS&) = delete;                                         \
    /* 0 when the library was loaded and exports auto_set and init_board, else -1 */ \
    /* with no handle held and every entry null. */                                  \
    int Load();                                                                      \
                                                                                     \
    HMODULE m_hModule = nullptr;                                                     \
    LIST(CARD_LIBRARY_ENTRY_CALLED, CARD_LIBRARY_ENTRY_UNCALLED)                     \
                                                                                     \
   private:                                                                          \
    void ClearEntries();                                                             \
  };

DECLARE_CARD_LIBRARY(CZrv31Lib, "ZRV31", ZRV31_FUNCTIONS, cardfn::pulses, true)
DECLARE_CARD_LIBRARY(CZrv32Lib, "ZRV32", ZRV32_FUNCTIONS, cardfn::pulses, true)
DECLARE_CARD_LIBRARY(CZrv4410Lib, "ZRV4410", ZRV4410_FUNCTIONS, cardfn::real, false)

#undef DECLARE_CARD_LIBRARY
#undef CARD_LIBRARY_ENTRY_CALLED
#undef CARD_LIBRARY_ENTRY_UNCALLED
