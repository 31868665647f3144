// The command-code set and the program's arrays.
#include "core/ProgramStep.h"

#include "platform/win32/InitOrder.h"

CRecordArray<TrackSegment> g_TrackSegments VEXO_INIT_PLOT_POINTS;
CRecordArray<ProgramStep> g_ProgramList VEXO_INIT_PROGRAM;

ProgramStep g_LineStep;
ProgramStep g_InterStep;
ProgramStep g_ArcStep;
ProgramStep g_PanelHomeStep;
ProgramStep g_EditStep;

int CodeAxisCount(std::int32_t code) {
  for (int n = 1; n <= 4; ++n) {
    if ((code & ~0x6300) != MakeCodeType(n, 0)) continue;
    std::int32_t bits = code & 0x6300;
    bool valid = bits == 0 || bits == CODE_CONTINUOUS || bits == CODE_FAST ||
                 bits == (CODE_FAST | CODE_CONTINUOUS) ||
                 (n > 1 && (bits == CODE_LINEAR || bits == (CODE_FAST | CODE_LINEAR))) ||
                 ((n == 1 || n == 4) && bits == (CODE_FAST | CODE_HOME));
    return valid ? n : 0;
  }
  return 0;
}

bool IsKnownCode(std::int32_t code) {
  return CodeAxisCount(code) != 0 || code == CODE_OUTPUT || code == CODE_ARC_CON ||
         code == CODE_ARC_FAST;
}
