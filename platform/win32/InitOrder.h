// Construction order of the program's static globals. They are built before main in this order
// (lower first, across all libraries of the program) and destroyed after main in the reverse
// order: the tab control's pens, the window titles, the parameter file's path, the key-value
// file object, the card dispatcher (which loads the card libraries), the plot points, the
// program and the application object. The list stays here, below every library that defines one
// of these globals, so that each can name its place in it.
#pragma once

#define VEXO_INIT_ORDER(n) __attribute__((init_priority(n)))

#define VEXO_INIT_TAB_PENS VEXO_INIT_ORDER(1100)
#define VEXO_INIT_WINDOW_TITLES VEXO_INIT_ORDER(1200)
#define VEXO_INIT_PARAM_PATH VEXO_INIT_ORDER(1300)
#define VEXO_INIT_CONFIG_FILE VEXO_INIT_ORDER(1400)
#define VEXO_INIT_CARD_DISPATCHER VEXO_INIT_ORDER(1500)
#define VEXO_INIT_PLOT_POINTS VEXO_INIT_ORDER(1600)
#define VEXO_INIT_PROGRAM VEXO_INIT_ORDER(1700)
#define VEXO_INIT_APPLICATION VEXO_INIT_ORDER(1800)
