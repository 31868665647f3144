// The numbered messages and the save confirmation in both languages.
#include "core/Messages.h"

#include <gtest/gtest.h>

#include "core/SysParam.h"
#include "platform/win32/MessageBoxRecorder.h"

namespace {

// Sets the global language, calls the message functions and reads back what a recorder caught in
// place of real message boxes. The recorder answers Cancel until a test changes that, and its
// count of boxes is how a test proves that nothing was shown.
class MessagesTest : public testing::Test {
 protected:
  // The language is a global that outlives the fixture, so a test ending in language 2 would
  // otherwise pass it on.
  void TearDown() override { g_nLangVer = 0; }
  win32::MessageBoxRecorder m_boxes{IDCANCEL};
};

// Row is the message number, column the language: kMessages[7][1] is message 7 with g_nLangVer 1.
// Texts must match exactly, punctuation and spaces included.
const char* const kMessages[14][2] = {
    {"Error:There is same axis number!", "错误：轴号相同!"},
    {"Error:The parameter of speed is outside, Please try it again!", "错误：速度设置超出允许范围!"},
    {"Error:Please choose the item you want to modify!", "错误：请选中您要修改的项!"},
    {"Error：Please select the item that you want to delete!", "错误：请选中您要删除的项!"},
    {"Error:Please choose the place where you want to insert the item!", "错误：请选中您要插入的地方!"},
    {"Initializing Error!", "初始化错误!"},
    {"Error:There is no data!", "错误：无运动数据!"},
    {"Error: Can't detect the PCI !", "错误：检测不到卡!"},
    {"Error:Please check the origin signal is right!", "错误：原点检测错误，请确定原点信号接入正确!"},
    {"Erro：Please stop the motion first!", "错误：操作前请先停止运动!"},
    {"Error:The motion is running,so it can't start a new motion!", "错误：当前有运动正在进行，不能启动新运动!"},
    {"Error:The motion is running,so you can't operate the data!", "错误：当前运动正在进行，不允许数据操作!"},
    {"Error:The motion is outside!", "错误：运动超出范围"},
    {"Error:The motion is running,so the data can't be cleared!", "错误：当前有运动进行，不允许数据清零!"},
};

TEST_F(MessagesTest, EachMessageInEachLanguageInAnOkBox) {
  for (int language : {0, 1}) {
    g_nLangVer = language;
    for (int n = 0; n < 14; ++n) {
      m_boxes.Clear();
      ShowErrorMsg(n);
      ASSERT_EQ(m_boxes.Count(), 1u) << n;
      EXPECT_EQ(m_boxes.Last().text, kMessages[n][language]) << n;
      EXPECT_EQ(m_boxes.Last().type, MB_OK) << n;
    }
  }
}

TEST_F(MessagesTest, OtherNumbersAndLanguagesShowNothing) {
  // 14 is the first number past the table; {2, 0} and {5, 13} pair a valid number with a language
  // that has no texts.
  struct Case {
    int language, n;
  } cases[] = {{0, 14}, {0, -1}, {1, 100}, {2, 0}, {-1, 5}, {5, 13}};
  for (const Case& c : cases) {
    g_nLangVer = c.language;
    ShowErrorMsg(c.n);
  }
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(MessagesTest, ConfirmSaveAsksInTheLanguageAndReturnsTheButton) {
  g_nLangVer = 0;
  EXPECT_EQ(ConfirmSave(), IDCANCEL);
  EXPECT_EQ(m_boxes.Last().text, "Are you sure to save it?");
  EXPECT_EQ(m_boxes.Last().type, MB_OKCANCEL);
  g_nLangVer = 1;
  // Changing the answer from Cancel to OK shows that the result follows the button pressed.
  m_boxes.SetAnswer(IDOK);
  EXPECT_EQ(ConfirmSave(), IDOK);
  EXPECT_EQ(m_boxes.Last().text, "您确定保存修改后的参数?");
  EXPECT_EQ(m_boxes.Last().type, MB_OKCANCEL);
  g_nLangVer = 2;
  // 0 is neither IDOK nor IDCANCEL, and the count stays at the two earlier boxes.
  EXPECT_EQ(ConfirmSave(), 0);
  EXPECT_EQ(m_boxes.Count(), 2u);
}

}  // namespace
