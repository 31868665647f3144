// The shared activity flags and card counts.
#include "core/MotionState.h"

std::atomic<bool> g_bProgramRun{false};
std::atomic<bool> g_bLineStepRun{false};
std::atomic<bool> g_bInterStepRun{false};
std::atomic<bool> g_bArcStepRun{false};
std::atomic<bool> g_bPanelHomeRun{false};
std::atomic<bool> g_bJogRun{false};

std::atomic<int> g_nCardCount{0};
std::atomic<int> g_nAxisCount{0};
