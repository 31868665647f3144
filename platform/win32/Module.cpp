// Library loading over the dynamic loader.
#include "platform/win32/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace {

// Protects the field below; set by tests before libraries are loaded.
std::mutex g_folderLock;
// Empty means no override is set, so LibraryFolder falls back to the running program's folder.
std::string g_testFolder;

std::string LibraryFolder() {
  std::lock_guard<std::mutex> lock(g_folderLock);
  return g_testFolder.empty() ? win32::ProgramFolder() : g_testFolder;
}

// A slash or a dot anywhere makes the name count as a file name that LoadLibrary hands to dlopen
// unchanged: "sound" becomes libsound.so, while "sound.so" and "./sound" stay as they are.
bool IsBareName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('.') == std::string::npos;
}

}  // namespace

namespace win32 {

std::string ProgramFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string full(path, static_cast<size_t>(n));
  size_t slash = full.rfind('/');
  // "/opt/game/run" gives "/opt/game"; a program directly under the root has its slash at 0, where
  // substr would give an empty string, so "/" is returned instead.
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
}

void SetLibraryFolderForTesting(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_folderLock);
  g_testFolder = folder;
}

}  // namespace win32

HMODULE LoadLibrary(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  std::string file(name);
  if (!IsBareName(file)) return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::string soname = "lib" + file + ".so";
  // The slash in this path makes dlopen open exactly that file, whereas the bare soname below goes
  // through the loader's own search. RTLD_NOW makes a library with unresolved symbols fail here
  // and not at a later call.
  if (void* handle = dlopen((LibraryFolder() + "/" + soname).c_str(), RTLD_NOW | RTLD_LOCAL))
    return handle;
  return dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (module == nullptr || name == nullptr) return nullptr;
  void* symbol = dlsym(module, name);
  FARPROC proc = nullptr;
  static_assert(sizeof proc == sizeof symbol);
  // The bytes are copied because C++ does not guarantee a cast from an object pointer to a
  // function pointer; the assertion above keeps the two sizes equal.
  std::memcpy(&proc, &symbol, sizeof proc);
  return proc;
}

BOOL FreeLibrary(HMODULE module) {
  if (module == nullptr) return FALSE;
  return dlclose(module) == 0 ? TRUE : FALSE;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
  if (module != nullptr || buffer == nullptr || size == 0) return 0;
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) {
    buffer[0] = '\0';
    return 0;
  }
  // One byte is kept for the terminator that readlink does not write: with size 5 and a
  // 9-character path, 4 characters are copied. Size 0 has already returned, so size - 1 cannot
  // wrap.
  DWORD count = static_cast<DWORD>(n) < size - 1 ? static_cast<DWORD>(n) : size - 1;
  std::memcpy(buffer, path, count);
  buffer[count] = '\0';
  return count;
}
