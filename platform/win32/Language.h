// The system's default language, as the language identifier that the system compares with.
// On this platform it comes from the locale of the environment: the first set of LC_ALL,
// LC_MESSAGES and LANG. Chinese as used in the PRC (zh_CN, with or without an encoding or
// modifier) gives 0x804; any other locale, or none, gives 0x409 (English).
//
// The platform's own texts (the buttons of a message box) are in the program's language: the
// program names a source for it at start; without one they follow the system's language.
#pragma once

#include <functional>

#include "platform/win32/Win32Types.h"

namespace win32 {
constexpr LANGID kLangIdChinesePrc = 0x0804;
constexpr LANGID kLangIdEnglishUs = 0x0409;

// Tests only: GetSystemDefaultLangID returns id from now on; 0 goes back to the locale.
void SetSystemLanguageForTesting(LANGID id);

// Where the language of the platform's own texts comes from; asked each time a text is made, on
// the thread that makes it, so it must be safe to call from any thread. An empty source goes
// back to the system's language. Returns the source it replaces.
using UiLanguageSource = std::function<LANGID()>;
UiLanguageSource SetUiLanguageSource(UiLanguageSource source);
// The language of the platform's own texts now.
LANGID UiLanguage();
}  // namespace win32

LANGID GetSystemDefaultLangID();
