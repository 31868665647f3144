// Message boxes of the motion core, wherever they are raised. A box raised inside the motion
// tick (a limit stop, a failed home) waits for its answer as any box does, but the tick must
// never hold up a GUI thread that stops the timer: stopping waits for the running tick to end.
// So the tick does not show its box itself. It posts the box to the GUI thread's tick-box
// window (SetTickBoxWindow), where ShowPendingTickBox shows it, and waits until the GUI thread
// has answered it or the timer is being stopped: WithdrawTickBoxes, called by StopMotionTimer
// before it kills the timer, answers the waiting box with its default button, so the tick ends
// and the kill returns; a box withdrawn before the GUI thread came to it is never shown.
//
// A box raised on any other thread (the GUI thread, a test calling the tick directly) is shown
// at once through MessageBox, as is a tick's box while no tick-box window is set.
#pragma once

#include "platform/win32/Win32Types.h"

// Shows a box with text (no caption: the program's name) and type, and returns the button
// pressed; a box of the tick that was withdrawn, or could not be posted, returns the type's
// default button without being shown.
int MotionMessageBox(const char* text, UINT type);

// Posted to the tick-box window when a tick's box waits; wParam identifies the box. In the
// range that Windows leaves to applications.
constexpr UINT WM_TICK_BOX = 0x8003;

// The window on the GUI thread that receives WM_TICK_BOX (the main frame): set when it is
// created, null when it goes. Any thread.
void SetTickBoxWindow(HWND window);
HWND TickBoxWindow();

// GUI thread, on WM_TICK_BOX with its wParam: shows that box if the tick still waits for it and
// hands the answer to the tick. A box already withdrawn or answered shows nothing.
void ShowPendingTickBox(WPARAM box);

// While one lives on a thread, the motion boxes raised on that thread are kept (each answered at
// once with its type's default button) and shown in order when it goes: the tick raises its boxes
// so while it holds the motion lock, which a box must never be shown under.
class CTickBoxDeferral {
 public:
  CTickBoxDeferral();
  ~CTickBoxDeferral();
  CTickBoxDeferral(const CTickBoxDeferral&) = delete;
  CTickBoxDeferral& operator=(const CTickBoxDeferral&) = delete;
};

// Answers a box that the tick waits for with its default button, and lets every later tick box
// return at once unshown, until AllowTickBoxes. Any thread; never waits.
void WithdrawTickBoxes();
// Lets tick boxes wait for the GUI thread again (after the timer's kill has returned).
void AllowTickBoxes();
