// Numeric ids of the program's icons and bitmaps.
#pragma once

// Jog buttons of the control form: plus and minus of each axis.
#define IDI_X_PLUS 162
#define IDI_X_MINUS 164
#define IDI_Y_PLUS 165
#define IDI_T_PLUS 166
#define IDI_Z_MINUS 167
#define IDI_Z_PLUS 168
#define IDI_T_MINUS 169
#define IDI_Y_MINUS 196
// Setting buttons of the jog and home groups, and Clear.
#define IDI_JOG_SETTING 170
#define IDI_HOME_SETTING 207
#define IDI_CLEAR 208
// Home buttons: all axes, one axis.
#define IDI_HOME_ALL 172
#define IDI_HOME_AXIS 173

// Lamps of the motion buttons, 80 x 80 on white (their transparent colour).
#define IDB_LAMP_RED 174    // S Stop
#define IDB_LAMP_GREEN 175  // Start
#define IDB_LAMP_GREY 180   // D Stop

// The logo of the display pages when its picture file cannot be loaded, 240 x 120.
#define IDB_PAGE_LOGO 210

// I/O panel: output buttons (on, off) and signal lamps (red, green, blue for unreadable).
#define IDB_OUTPUT_ON 187
#define IDB_OUTPUT_OFF 188
#define IDB_IO_LAMP_GREEN 191
#define IDB_IO_LAMP_BLUE 192
#define IDB_IO_LAMP_RED 193

// The main frame: the tool-bar strip (New, Open, Save, Help, Control; 16 x 15 each) and the
// icons of the three tab pages.
#define IDR_MAINFRAME 128
#define IDI_PAGE_PROGRAM 179
#define IDI_PAGE_SINGLE 204
#define IDI_PAGE_OTHER 205
