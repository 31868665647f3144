// The message box slot: which handler answers, what it is given, and the recorder that tests
// of every folder use.
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/MessageBoxRecorder.h"

namespace {

// The default-button bits choose by position among the buttons shown: MB_DEFBUTTON2 is IDCANCEL
// with MB_OKCANCEL but IDNO with MB_YESNO. The icon bits do not change the answer.
TEST(MessageBox, WithoutHandlerAnswersTheDefaultButton) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONEXCLAMATION, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // a default beyond the buttons falls back to the first
  };
  for (const Case& c : cases) {
    // Captured anew for each case, so the text found must come from this box. The capture has to
    // be fetched before the next round starts another.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "text", nullptr, c.type), c.answer) << std::hex << c.type;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("text"), std::string::npos);
  }
}

TEST(MessageBox, HandlerGetsEverythingAndItsAnswerIsReturned) {
  HWND owner = reinterpret_cast<HWND>(0x1234);
  struct Seen {
    HWND owner;
    std::string text, caption;
    UINT type;
  } seen{};
  // The handler writes to the local seen through a reference, so it must be taken out of the slot
  // before this test returns; installing the empty handler further down does that.
  auto previous = win32::SetMessageBoxHandler(
      [&](HWND h, const std::string& text, const std::string& caption, UINT type) {
        seen = {h, text, caption, type};
        return IDNO;
      });
  // Holds only if no earlier test left a handler installed.
  EXPECT_FALSE(previous);
  EXPECT_EQ(MessageBox(owner, "Are you sure?", "Exit", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(seen.owner, owner);
  EXPECT_EQ(seen.text, "Are you sure?");
  EXPECT_EQ(seen.caption, "Exit");
  EXPECT_EQ(seen.type, MB_YESNO | MB_ICONQUESTION);
  // Null texts arrive empty.
  MessageBox(nullptr, nullptr, nullptr, MB_OK);
  EXPECT_EQ(seen.text, "");
  EXPECT_EQ(seen.caption, "");
  // An empty handler puts the default back.
  EXPECT_TRUE(win32::SetMessageBoxHandler({}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, "x", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
  // Fetching ends the capture and keeps the box's text out of the test output.
  testing::internal::GetCapturedStderr();
}

TEST(MessageBoxRecorder, KeepsEachBoxAndAnswersQueuedThenFixed) {
  win32::MessageBoxRecorder boxes(IDCANCEL);
  // The two queued answers serve the first two boxes in order; the third finds the queue empty and
  // gets the constructor's IDCANCEL, and SetAnswer then changes that fixed answer for the fourth.
  boxes.QueueAnswers({IDYES, IDNO});
  EXPECT_EQ(MessageBox(nullptr, "one", "A", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(MessageBox(nullptr, "two", nullptr, MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "three", nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  boxes.SetAnswer(IDOK);
  EXPECT_EQ(MessageBox(nullptr, "four", nullptr, MB_OK), IDOK);

  auto all = boxes.Boxes();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].caption, "A");
  // The recorder splits the type: MB_YESNO | MB_ICONQUESTION is kept as buttons MB_YESNO and icon
  // MB_ICONQUESTION.
  EXPECT_EQ(all[0].buttons, MB_YESNO);
  EXPECT_EQ(all[0].icon, MB_ICONQUESTION);
  EXPECT_EQ(all[2].buttons, MB_OKCANCEL);
  EXPECT_EQ(all[2].icon, MB_ICONEXCLAMATION);
  EXPECT_EQ(boxes.Last().text, "four");
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"one", "two", "three", "four"}));
  boxes.Clear();
  EXPECT_EQ(boxes.Count(), 0u);
  // With no box left, Last still returns a box, one with an empty text.
  EXPECT_EQ(boxes.Last().text, "");
}

TEST(MessageBoxRecorder, NestedRecordersRestoreTheOuterOne) {
  win32::MessageBoxRecorder outer(IDOK);
  {
    // The inner block matters: leaving it destroys this recorder, which hands the slot back to the
    // outer one. The outer list then holds "outer" alone, since the inner box was not passed on.
    win32::MessageBoxRecorder inner(IDNO);
    EXPECT_EQ(MessageBox(nullptr, "inner", nullptr, MB_YESNO), IDNO);
  }
  EXPECT_EQ(MessageBox(nullptr, "outer", nullptr, MB_OK), IDOK);
  EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outer"});
}

TEST(MessageBoxRecorder, TakesBoxesFromOtherThreads) {
  win32::MessageBoxRecorder boxes(IDOK);
  std::thread a([] { for (int i = 0; i < 100; ++i) MessageBox(nullptr, "a", nullptr, MB_OK); });
  std::thread b([] { for (int i = 0; i < 100; ++i) MessageBox(nullptr, "b", nullptr, MB_OK); });
  // Both threads are joined before counting, so 2 x 100 boxes must be there; a smaller count would
  // mean that a concurrent box was lost.
  a.join();
  b.join();
  EXPECT_EQ(boxes.Count(), 200u);
}

}  // namespace
