// What the program-file fuzz targets share: the check that every step has its row.
#pragma once

#include <cstring>

#include "core/ProgramStep.h"
#include "core/tests/fuzz/FuzzSupport.h"
#include "ui/ProgramLineText.h"

namespace fuzz {

// Field for field, every bit alike (padding aside).
inline bool SameStep(const ProgramStep& a, const ProgramStep& b) {
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return same(a.iCodeType, b.iCodeType) && same(a.iAxes, b.iAxes) && same(a.dbDelayTime, b.dbDelayTime) &&
         same(a.dbDis, b.dbDis) && same(a.dbLowSpd, b.dbLowSpd) && same(a.dbHighSpd, b.dbHighSpd) &&
         same(a.dbAccSpd, b.dbAccSpd);
}

inline void CheckRows() {
  Check(g_ProgramLines.GetCount() == g_ProgramList.GetSize(), "one row per step");
  for (int i = 0; i < g_ProgramList.GetSize(); ++i)
    Check(g_ProgramLines.GetText(i) == ProgramRowText(g_ProgramList[i], g_ProgramList[i].iCodeType),
          "each row shows its step");
}

}  // namespace fuzz
