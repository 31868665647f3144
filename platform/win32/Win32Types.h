// Basic types and calling-convention marks of the Windows interface, as the system's code spells
// them. On this platform the standard calling convention is the native one.
#pragma once

#include <cstdint>

#define WINAPI
#define CALLBACK

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using LONG = std::int32_t;
using LANGID = std::uint16_t;
using HMODULE = void*;
using HINSTANCE = HMODULE;
using HWND = struct HWND__*;
// Pointer-sized words: callback user data, message parameters and results.
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using FARPROC = void (*)();

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif
