// Vexo's entry point. The card libraries were loaded by the card dispatcher before main. Until
// the operator windows exist, this runs what the motion core offers on its own: it reads the
// parameter file beside the program (writing a complete one of defaults when it is missing),
// initialises the cards of the configured model, and reports what was found. Message boxes go
// to standard error.
#include <cstdio>

#include "core/CardDispatcher.h"
#include "core/MotionState.h"
#include "core/MotionTimer.h"
#include "core/SysParam.h"

int main() {
  struct {
    const char* name;
    HMODULE module;
  } libraries[] = {{"ZRV31", g_CardDispatcher.m_Zrv31Lib.m_hModule},
                   {"ZRV32", g_CardDispatcher.m_Zrv32Lib.m_hModule},
                   {"ZRV4410", g_CardDispatcher.m_Zrv4410Lib.m_hModule}};
  for (const auto& lib : libraries)
    std::printf("%s: %s\n", lib.name, lib.module ? "loaded" : "not loaded");

  LoadSysParam();
  std::printf("Parameters: %s (card model %d)\n", g_strSysParamPath.c_str(), g_nCtrler.load());
  InitCard();
  return g_nCardCount > 0 && g_nAxisCount > 0 ? 0 : 1;
}
