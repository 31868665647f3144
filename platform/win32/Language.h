// The system's default language, as the language identifier that the system compares with.
// On this platform it comes from the locale of the environment: the first set of LC_ALL,
// LC_MESSAGES and LANG. Chinese as used in the PRC (zh_CN, with or without an encoding or
// modifier) gives 0x804; any other locale, or none, gives 0x409 (English).
#pragma once

#include "platform/win32/Win32Types.h"

namespace win32 {
constexpr LANGID kLangIdChinesePrc = 0x0804;
constexpr LANGID kLangIdEnglishUs = 0x0409;

// Tests only: GetSystemDefaultLangID returns id from now on; 0 goes back to the locale.
void SetSystemLanguageForTesting(LANGID id);
}  // namespace win32

LANGID GetSystemDefaultLangID();
