// What the coverage-guided fuzz targets share: a scratch folder of their own, whole-file reads
// and writes, a rule check that stops the run with its text, and boxes answered at once and
// counted instead of shown.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win32/MessageBox.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* rule) {
  std::fprintf(stderr, "rule broken: %s\n", rule);
  std::fflush(stderr);
  std::abort();
}

inline void Check(bool holds, const char* rule) {
  if (!holds) Fail(rule);
}

// Boxes shown since the last Boxes(true).
inline int& BoxCount() {
  static int count = 0;
  return count;
}
inline int Boxes(bool reset = false) {
  int count = BoxCount();
  if (reset) BoxCount() = 0;
  return count;
}

// A folder of this process under TMPDIR, made on first use; the box handler is installed then.
inline const std::string& Folder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexo-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("a scratch folder can be made");
    win32::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) {
      ++BoxCount();
      return IDOK;
    });
    return pattern;
  }();
  return folder;
}

inline std::string File(const std::string& name) { return Folder() + "/" + name; }

inline std::string ReadWhole(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

inline void WriteWhole(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "the input file can be written");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
