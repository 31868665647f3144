// What the program file reader must take from a file's bytes, by the plain reader model.
#pragma once

#include <string>

#include "core/ConfigFile.h"
#include "core/tests/ReaderModel.h"

// The step count the reader must take: the first [CommandNo] line's value, as ReadInt converts it.
inline int StoredStepCount(const std::string& bytes) {
  const auto value = readermodel::FirstValue(bytes, "[CommandNo]");
  return !value || value->empty() ? 0 : CConfigFile::ToInt(*value);
}
