// A plain model of how the key-value reader sees a file, for the tests that check the reader
// against it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace readermodel {

// The lines as the reader sees them: split at LF, one CR before the LF dropped, no line after a
// final LF.
inline std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < bytes.size()) {
    std::string::size_type end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The value of the first line whose key (the text before its first '=') is key; none when no
// line has it.
inline std::optional<std::string> FirstValue(const std::string& bytes, const std::string& key) {
  for (const std::string& line : Lines(bytes)) {
    std::string::size_type equals = line.find('=');
    if (equals != std::string::npos && line.compare(0, equals, key) == 0)
      return line.substr(equals + 1);
  }
  return std::nullopt;
}

}  // namespace readermodel
