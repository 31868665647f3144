// The system parameters: one global per key of the parameter file sysparam.cfg beside the
// program, its loading once per run and its saving after every committed change.
//
// Every number here is read by the motion tick while the GUI thread may write it, so each is an
// atomic; each value stands on its own, so no lock joins them. The titles and the file path
// belong to the GUI thread. Per-axis arrays have 16 entries, indexed by axis number minus one.
//
// Each global starts at its built-in value (the one kept when the file lacks its key); a
// missing file sets the values for a missing file and writes them out.
#pragma once

#include <atomic>
#include <string>

#include "core/ProgramStep.h"
#include "platform/win32/Language.h"

constexpr int kParamAxes = 16;

extern std::string g_strTitleNameChs;   // Chinese window title
extern std::string g_strTitleNameEng;   // English window title
extern std::atomic<int> g_nCtrler;      // card model: 0 ZRV31, 1 ZRV32, 2 ZRV4410
extern std::atomic<int> g_nUnitLine;    // unit code of linear axes
extern std::atomic<int> g_nUnitCir;     // unit code of rotary axes
extern std::atomic<double> g_dbCheckTime;  // settle before the position check, s
extern std::atomic<int> g_nInput;       // closed-loop position hold: 1 on
extern std::atomic<int> g_nLangVer;     // language: 0 English, 1 Chinese

extern std::atomic<int> g_nUnit[kParamAxes];       // unit code: 0 pulse, 1 mm, 2 um, 3 degree
extern std::atomic<int> g_nEquip[kParamAxes];      // 0 linear stage, 1 rotary table
extern std::atomic<double> g_dbMotorPulse[kParamAxes];  // motor pulses per revolution
extern std::atomic<double> g_dbMotorRatio[kParamAxes];  // transmission ratio
// Linear: micrometres per encoder count; rotary: counts per revolution; 0: no encoder.
extern std::atomic<double> g_dbFeedBack[kParamAxes];
extern std::atomic<double> g_dbGuide[kParamAxes];  // screw lead, mm per revolution
extern std::atomic<double> g_dbError[kParamAxes];  // permitted position error, um or degree
extern std::atomic<int> g_nDir[kParamAxes];        // home direction, +1 or -1
extern std::atomic<double> g_dbHighSpd[kParamAxes];   // homing maximum speed, units/s
extern std::atomic<double> g_dbLowSpd[kParamAxes];    // homing start-up speed, units/s
extern std::atomic<double> g_dbAccSpd[kParamAxes];    // homing acceleration, units/s^2
extern std::atomic<double> g_dbExpiation[kParamAxes];  // back-off after the home switch, units
extern std::atomic<int> g_nPulseType[kParamAxes];   // pulse output mode
extern std::atomic<int> g_nHomeType[kParamAxes];    // home mode
extern std::atomic<int> g_nEncFreq[kParamAxes];     // encoder multiplication, 1 or 4
extern std::atomic<int> g_nAlarmEffLev[kParamAxes];  // active level of the alarm input
extern std::atomic<int> g_nOrgEffLev[kParamAxes];    // active level of the origin input
extern std::atomic<int> g_nElEffLev[kParamAxes];     // active level of the limit inputs
extern std::atomic<int> g_nSdEffLev[kParamAxes];     // active level of the slow-down input
extern std::atomic<double> g_dbPMoveSetLowSpd[kParamAxes];   // jog start-up speed, units/s
extern std::atomic<double> g_dbPMoveSetHighSpd[kParamAxes];  // jog maximum speed, units/s
extern std::atomic<double> g_dbPMoveSetAccSpd[kParamAxes];   // jog acceleration, units/s^2
extern std::atomic<double> g_dbPMoveSetStep[kParamAxes];     // jog step distance, units

// The full path of sysparam.cfg; empty until LoadSysParam builds it.
extern std::string g_strSysParamPath;

// Builds the path beside the program and reads the file; a missing file gets the values for a
// missing file, written out as a complete file. A file that is there but cannot be read gets the
// open box and the same values, but is not written: it stays as it is until the next save. Without the program's file name: the box
// "Error:The file path is wrong!", and nothing is read or written.
void LoadSysParam();
// Rewrites the whole file from the globals (and g_LineStep, g_InterStep, g_ArcStep).
void SaveSysParam();

// The program's language for texts that do not carry their own choice (the buttons of message
// boxes): the language of g_nLangVer once LoadSysParam has taken the parameters in this run
// (from the file or as the values for a missing file), before that the system's language.
// Any thread.
LANGID ProgramLanguage();

// Sets every parameter to its value for a missing file.
void SetSysParamDefaults();
// Sets every parameter, and the three stored steps, to its built-in value, as at program start;
// g_strSysParamPath becomes empty.
void ResetSysParam();

// Tests only: LoadSysParam takes this as the program's file name in place of the system's; an
// empty name stands for a program whose file name cannot be obtained. Reset restores the system's.
void SetProgramFileNameForTesting(const std::string& fileName);
void ResetProgramFileNameForTesting();
