// Vexo's entry point. The card libraries were loaded by the card dispatcher before main; this
// reports which were bound and what the configured model's cards answer.
#include <cstdio>

#include "core/CardDispatcher.h"

int main() {
  struct {
    const char* name;
    HMODULE module;
  } libraries[] = {{"ZRV31", g_CardDispatcher.m_Zrv31Lib.m_hModule},
                   {"ZRV32", g_CardDispatcher.m_Zrv32Lib.m_hModule},
                   {"ZRV4410", g_CardDispatcher.m_Zrv4410Lib.m_hModule}};
  for (const auto& lib : libraries)
    std::printf("%s: %s\n", lib.name, lib.module ? "loaded" : "not loaded");

  int axes = g_CardDispatcher.auto_set();
  int cards = g_CardDispatcher.init_board();
  if (axes <= 0 || cards <= 0) {
    std::printf("No card found.\n");
    return 1;
  }
  std::printf("Card(s) = %d,Axis = %d\n", cards, axes);
  return 0;
}
