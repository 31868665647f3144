// Sound playing and opening of documents as the buttons use them. This platform plays no
// sounds: a call is recorded (the last one can be read back) and succeeds. Documents open with
// the desktop's handler unless tests take the calls.
#pragma once

#include <functional>
#include <string>

#include "platform/classlib/WinUser.h"

inline constexpr DWORD SND_SYNC = 0x0;
inline constexpr DWORD SND_ASYNC = 0x1;
inline constexpr DWORD SND_NODEFAULT = 0x2;
inline constexpr DWORD SND_MEMORY = 0x4;
inline constexpr DWORD SND_NOSTOP = 0x10;
inline constexpr DWORD SND_NOWAIT = 0x2000;
inline constexpr DWORD SND_FILENAME = 0x20000;
inline constexpr DWORD SND_RESOURCE = 0x40004;

// name may be null (stop any sound).
BOOL PlaySound(LPCSTR name, HMODULE module, DWORD flags);
// Opens a document or address; returns a value above 32 on success.
std::intptr_t ShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, int show);

namespace classlib {
struct SoundCall {
  std::string name;
  HMODULE module = nullptr;
  DWORD flags = 0;
  int count = 0;  // calls so far
};
const SoundCall& LastSoundCall();
// Tests: receives every ShellExecute in place of the desktop.
void SetShellExecuteHandlerForTesting(std::function<void(const std::string& verb, const std::string& file, int show)> handler);
}  // namespace classlib
