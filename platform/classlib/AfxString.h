// The class library's text string: UTF-8 bytes with the operations the windows and dialogs use.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/classlib/WinUser.h"

class CString {
 public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}
  CString(const std::string& s) : m_s(s) {}

  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  const char* GetString() const { return m_s.c_str(); }
  operator LPCTSTR() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }
  CString Left(int n) const { return m_s.substr(0, static_cast<size_t>(std::max(0, n))); }
  CString Mid(int first) const {
    return first >= GetLength() ? CString() : CString(m_s.substr(static_cast<size_t>(std::max(0, first))));
  }
  CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
  CString& operator+=(const CString& o) { m_s += o.m_s; return *this; }
  CString& operator+=(const char* s) { m_s += s ? s : ""; return *this; }
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend CString operator+(CString a, const char* b) { return a += b; }
  bool operator==(const CString& o) const { return m_s == o.m_s; }
  bool operator==(const char* s) const { return m_s == (s ? s : ""); }
  bool operator!=(const CString& o) const { return m_s != o.m_s; }

  // printf-style formatting into the string.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  std::string m_s;
};
