// Program files (*.vxq): the program g_ProgramList stored as a key-value text file through
// g_ConfigFile, and the path bookkeeping of the frame's Open, Save and Save As commands. The
// frame runs the file dialogs and calls these with the path chosen, or none for Cancel.
//
// A file, every line ended by CR LF:
//
//   (empty)
//   [Command Save]
//   (empty)
//   [CommandNo]=<step count>
//   then for each step i, 22 lines:
//   [iCodeType[i]]=%d  [dbDelayTime[i]]=%lf
//   and for each slot j = 0..3: [dbLowSpd[ij]]=%lf [dbHighSpd[ij]]=%lf [dbAccSpd[ij]]=%lf
//                               [iAxes[ij]]=%d [dbDis[ij]]=%lf
//
// Step and slot stand run together in the slot keys: step 12, slot 3 gives dbDis[123]. Every
// step is copied through g_EditStep, so after a save or an open it holds the last step handled.
// Values read enter the program unchecked, as stored.
//
// GUI thread only. The program is shared with the program runner of the motion tick; the frame
// refuses Open while any motion runs (error 9), so the reader never refills a program in use.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The most steps a program file may hold: a million steps take 160 MB as records and some 40 MB
// more as list rows, well within a desktop's memory and far beyond any program entered by hand. A file whose count is larger is refused before anything is read or emptied.
constexpr int kMaxProgramSteps = 1000000;

// The path shown in the frame's message pane; starts empty.
extern std::string g_strShownFile;
// Where Save writes without asking; starts empty; New clears it.
extern std::string g_strSavePath;

// Writes g_ProgramList to path, replacing the file whole only when everything was written
// (g_ConfigFile's atomic save). 0 written; 1 not (the key-value file has shown its box).
int WriteProgramFile(const std::string& path);

// Reads the program at path into g_ProgramList, one row of g_ProgramLines per step. The program,
// the rows and the path-plot segments g_TrackSegments are emptied first, and stay empty when the
// file holds no count of 1 or more. The stored count decides the number of steps: the keys of
// the steps are searched forward in the writer's order, and a key that is missing or out of
// order makes that and every later search miss, so the remaining steps are copies of g_EditStep
// as it then stands. Result 0 read (also when it held no steps).
//
// A file that cannot be opened (the key-value file shows its box) changes nothing: the program,
// its rows, the segments and g_EditStep stay as they were; result 1. A count above
// kMaxProgramSteps is refused with a box (TooManyStepsText) and changes nothing either; result 2.
int ReadProgramFile(const std::string& path);

// The box text of a refused count, in language (1 Chinese, any other value English).
std::string TooManyStepsText(int count, int language);

// Open after the open dialog: Cancel (none) changes nothing, -1. A path is read
// (ReadProgramFile's result); once it was read it becomes both g_strShownFile and g_strSavePath,
// so that the status bar shows the file of the program and Save writes that file. A file that
// could not be read, or a refused count, leaves the program and both paths as they were.
int OpenProgram(const std::optional<std::string>& chosenPath);
// Save: when g_strSavePath is empty, askSavePath runs the save dialog ("Save") and a chosen path
// becomes g_strSavePath; when it is (now) set, the program is written there. Then, in every
// case, g_strShownFile = g_strSavePath.
void SaveProgram(const std::function<std::optional<std::string>()>& askSavePath);
// Save As after the save dialog: a chosen path is written; g_strShownFile becomes that path, or
// empty after Cancel. g_strSavePath is not changed.
void SaveProgramAs(const std::optional<std::string>& chosenPath);
