// The tick's boxes, handed to the GUI thread and answered back.
#include "core/TickMessageBox.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/MessageBox.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/MmTimer.h"

namespace {

std::atomic<HWND> g_hTickBoxWindow{nullptr};

// The one box a tick may wait for at a time (the motion timer is the only timer that raises
// boxes). id 0: none waits.
struct PendingBox {
  std::uint64_t id = 0;
  std::string text;
  UINT type = MB_OK;
  bool shown = false;     // the GUI thread has taken it
  bool answered = false;  // answer is valid; the tick may go on
  int answer = 0;
};

// Protects the fields below. Never held while a box is shown.
std::mutex g_boxLock;
std::condition_variable g_boxAnswered;
PendingBox g_box;
std::uint64_t g_nNextBoxId = 1;
bool g_bWithdrawn = false;  // the timer is being stopped: tick boxes return at once

// The boxes kept while a CTickBoxDeferral lives on this thread.
struct KeptBox {
  std::string text;
  UINT type;
};
thread_local bool t_bDeferring = false;
thread_local std::vector<KeptBox> t_keptBoxes;

// True inside a timer callback on a timer's own thread: there the motion tick runs.
bool OnTimerThread() { return win32::CurrentTimerTickDeadline() != 0; }

}  // namespace

int MotionMessageBox(const char* text, UINT type) {
  if (t_bDeferring) {
    t_keptBoxes.push_back(KeptBox{text != nullptr ? text : "", type});
    return win32::DefaultButton(type);
  }
  const HWND window = g_hTickBoxWindow.load();
  if (!OnTimerThread() || window == nullptr) return MessageBox(nullptr, text, nullptr, type);

  std::unique_lock<std::mutex> lock(g_boxLock);
  if (g_bWithdrawn) return win32::DefaultButton(type);
  const std::uint64_t id = g_nNextBoxId++;
  g_box = PendingBox{id, text != nullptr ? text : "", type, false, false, 0};
  lock.unlock();

  const bool posted = win32::PostMessage(window, WM_TICK_BOX, static_cast<WPARAM>(id), 0) != FALSE;

  lock.lock();
  if (!posted) {
    g_box = PendingBox{};
    return win32::DefaultButton(type);
  }
  g_boxAnswered.wait(lock, [id] { return g_box.id != id || g_box.answered; });
  const int answer = g_box.id == id ? g_box.answer : win32::DefaultButton(type);
  if (g_box.id == id) g_box = PendingBox{};
  return answer;
}

CTickBoxDeferral::CTickBoxDeferral() { t_bDeferring = true; }

CTickBoxDeferral::~CTickBoxDeferral() {
  t_bDeferring = false;
  const std::vector<KeptBox> boxes = std::exchange(t_keptBoxes, {});
  for (const KeptBox& box : boxes) MotionMessageBox(box.text.c_str(), box.type);
}

void SetTickBoxWindow(HWND window) { g_hTickBoxWindow = window; }

HWND TickBoxWindow() { return g_hTickBoxWindow.load(); }

void ShowPendingTickBox(WPARAM box) {
  const auto id = static_cast<std::uint64_t>(box);
  std::string text;
  UINT type = MB_OK;
  {
    std::lock_guard<std::mutex> lock(g_boxLock);
    if (id == 0 || g_box.id != id || g_box.shown || g_box.answered) return;
    g_box.shown = true;
    text = g_box.text;
    type = g_box.type;
  }
  const int answer = MessageBox(nullptr, text.c_str(), nullptr, type);
  {
    std::lock_guard<std::mutex> lock(g_boxLock);
    if (g_box.id != id || g_box.answered) return;  // withdrawn while it was shown
    g_box.answered = true;
    g_box.answer = answer;
  }
  g_boxAnswered.notify_all();
}

void WithdrawTickBoxes() {
  {
    std::lock_guard<std::mutex> lock(g_boxLock);
    g_bWithdrawn = true;
    if (g_box.id != 0 && !g_box.answered) {
      g_box.answered = true;
      g_box.answer = win32::DefaultButton(g_box.type);
    }
  }
  g_boxAnswered.notify_all();
}

void AllowTickBoxes() {
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_bWithdrawn = false;
}
