// The numbered error messages and the save confirmation, shown in the program's language
// (g_nLangVer: 0 English, 1 Chinese) in modal boxes. May be called from the GUI thread and from
// the motion tick; the box blocks the caller until it is answered (the tick's boxes are shown on
// the GUI thread, TickMessageBox.h).
#pragma once

// The numbered messages.
constexpr int kErrSameAxis = 0;          // two slots name the same axis
constexpr int kErrSpeedOutside = 1;      // a speed beyond the pulse limit
constexpr int kErrNothingToModify = 2;   // no list line chosen to modify
constexpr int kErrNothingToDelete = 3;   // no list line chosen to delete
constexpr int kErrNoInsertPlace = 4;     // no list line chosen to insert before
constexpr int kErrInitializing = 5;      // the cards could not be initialised
constexpr int kErrNoData = 6;            // the program is empty
constexpr int kErrNoCard = 7;            // no card found
constexpr int kErrOriginSignal = 8;      // homing failed
constexpr int kErrStopFirst = 9;         // an action that needs the motion stopped
constexpr int kErrMotionRunning = 10;    // a start while a motion runs
constexpr int kErrDataInUse = 11;        // editing the program while it runs
constexpr int kErrMotionOutside = 12;    // a limit switch in the direction of travel
constexpr int kErrCannotClear = 13;      // clearing while a motion runs
constexpr int kErrMessageCount = 14;

// Shows message n (0-13) in an OK box; other numbers and other languages show nothing.
void ShowErrorMsg(int n);
// Asks whether to save, in an OK/Cancel box; returns the button (IDOK or IDCANCEL), or 0
// without a box for a language other than English and Chinese.
int ConfirmSave();
// The text of message n in language (0 English, 1 Chinese); null for anything else.
const char* ErrorMsgText(int n, int language);
