// Loading of shared libraries by name and of their functions by name, and the program's own file
// name. A bare library name N (no folder, no extension) is looked for as libN.so in the program's
// own folder first, then on the system's library path, as Windows looks beside the program first.
#pragma once

#include <string>

#include "platform/win32/Win32Types.h"

// Loads the library; returns its handle, or null when it cannot be found or loaded.
HMODULE LoadLibrary(const char* name);
// Returns the exported function of that exact name, or null (also for a null module).
FARPROC GetProcAddress(HMODULE module, const char* name);
// Releases a handle of LoadLibrary; FALSE for a null or failing handle.
BOOL FreeLibrary(HMODULE module);
// Writes the full file name of the running program (module must be null) into buffer, cut to
// size - 1 characters and terminated; returns the number of characters written, 0 on failure.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);

namespace win32 {
// The folder of the running program, without a trailing slash.
std::string ProgramFolder();
// Tests only: look for bare-named libraries in this folder in place of the program's folder;
// an empty folder restores the program's folder.
void SetLibraryFolderForTesting(const std::string& folder);
}  // namespace win32
