// Dialog data exchange and validation: how members are shown in the controls and read back,
// what a text that is no number of the member's kind or a number out of range does (box, focus,
// selected text, FALSE, the members after it untouched), and the boxes in both languages.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "platform/classlib/TestSupport.h"
#include "platform/win32/Language.h"
#include "platform/win32/MessageBoxRecorder.h"

namespace {

using namespace classlib;

constexpr UINT kTemplate = 9300;

// A page with one field of every kind the program's dialogs exchange.
class FieldsDialog : public CDialog {
 public:
  FieldsDialog() : CDialog(kTemplate) {}
  int loops = 1;           // edit 1118, 0..100000000
  double speed = 20;       // edit 1152
  double ratio = 0.5;      // edit 1015, 0..1
  CString name = "X Axis";  // edit 1045
  int enableOrg = 1;       // check box 1201
  int speedMode = 0;       // radios 1031, 1032
  int card = 0;            // combo 1148
  int row = -1;            // list 1006
  // Null keeps the two controls out of the exchange; a test that wants them sets the pointers
  // before UpdateData.
  std::atomic<double>* parameter = nullptr;  // edit 1048, when set
  std::atomic<int>* mode = nullptr;          // combo 1010, when set

 protected:
  // One routine serves both directions: UpdateData(FALSE) fills the controls, UpdateData(TRUE)
  // reads them. Reading goes in this order and ends at the first refused field, so members above
  // it are already stored and those below keep their values.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1118, loops);
    // Must directly follow the exchange of its own field: it is given no control id, so the box
    // and the focus go to the field exchanged last.
    DDV_MinMaxInt(dx, loops, 0, 100000000);
    DDX_Text(dx, 1152, speed);
    DDX_Text(dx, 1015, ratio);
    DDV_MinMaxDouble(dx, ratio, 0.0, 1.0);
    DDX_Text(dx, 1045, name);
    DDX_Check(dx, 1201, enableOrg);
    // Takes the id of the group's first button and exchanges an index: 1031 is 0, 1032 is 1, and
    // none checked is -1.
    DDX_Radio(dx, 1031, speedMode);
    DDX_CBIndex(dx, 1148, card);
    DDX_LBIndex(dx, 1006, row);
    if (parameter) DDX_Text(dx, 1048, *parameter);
    if (mode) DDX_CBIndex(dx, 1010, *mode);
  }
};

class DataExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplicationForTesting();
    DialogTemplate t;
    t.caption = "Fields";
    t.rect = Px(0, 0, 400, 300);
    // WS_GROUP on radio button 1031 opens the group and on combo box 1148 ends it, so the group
    // holds just 1031 and 1032.
    t.items = {EditText(1118, Px(10, 10, 80, 20)),
               EditText(1152, Px(10, 40, 80, 20)),
               EditText(1015, Px(10, 70, 80, 20)),
               EditText(1045, Px(10, 100, 80, 20)),
               AutoCheckBox("Effe.", 1201, Px(10, 130, 80, 16)),
               AutoRadioButton("Constant Move", 1031, Px(100, 10, 100, 16), WS_GROUP | WS_TABSTOP),
               AutoRadioButton("High Velocity", 1032, Px(100, 30, 100, 16)),
               ComboBox(1148, Px(100, 60, 100, 80), CBS_DROPDOWNLIST | WS_GROUP),
               ListBox(1006, Px(220, 10, 160, 100)),
               EditText(1048, Px(100, 130, 80, 20)),
               ComboBox(1010, Px(100, 160, 100, 80))};
    t.init = {{1148, {"No.1", "No.2"}}, {1006, {"G00 X10.00", "G29 X00 M0.00"}}, {1010, {"Double Pulse", "Pulse/Direction"}}};
    RegisterDialogTemplate(kTemplate, t);
    ASSERT_TRUE(dialog.Create(kTemplate));
  }
  void TearDown() override { win32::SetSystemLanguageForTesting(0); }

  CString Text(int id) const { return dialog.GetDlgItem(id)->GetWindowText(); }
  void Type(int id, const char* text) { dialog.SetDlgItemText(id, text); }

  FieldsDialog dialog;
  win32::MessageBoxRecorder boxes{IDOK};
};

TEST_F(DataExchangeTest, MembersAreShownAsTheClassLibraryShowsThemAndReadBack) {
  struct Case {
    double value;
    const char* shown;
  };
  // The numbers show up to 15 significant digits: a third gets 15 threes, and 123456789.125 fits
  // whole with 12. Very small or large values turn to an exponent, as 1e-07 and 1e+16 do, while
  // 2000000 stays plain.
  const Case cases[] = {{20, "20"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {1.0 / 3, "0.333333333333333"},
                        {1e-7, "1e-07"}, {2000000, "2000000"}, {1e16, "1e+16"}, {123456789.125, "123456789.125"}};
  for (const Case& c : cases) {
    dialog.speed = c.value;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(Text(1152), CString(c.shown)) << c.value;
  }
  // Below the minimum of 0, yet shown without a box: the range is checked when reading, not when
  // showing.
  dialog.loops = -7;
  dialog.name = "轴 1";
  dialog.enableOrg = 0;
  dialog.speedMode = 1;
  dialog.card = 1;
  dialog.row = 1;
  dialog.UpdateData(FALSE);
  EXPECT_EQ(Text(1118), CString("-7"));
  EXPECT_EQ(Text(1045), CString("轴 1"));
  EXPECT_EQ(dialog.IsDlgButtonChecked(1201), BST_UNCHECKED);
  EXPECT_EQ(dialog.GetCheckedRadioButton(1031, 1032), 1032);
  EXPECT_EQ(Text(1148), CString("No.2"));
  EXPECT_EQ(dialog.SendDlgItemMessage(1006, LB_GETCURSEL), 1);

  Type(1118, " 100000000 ");  // blanks around a number are fine
  Type(1152, "+1.5E3");
  Type(1015, "1");
  Type(1045, "  Y Axis");  // text is taken as it stands
  dialog.CheckDlgButton(1201, BST_CHECKED);
  dialog.CheckRadioButton(1031, 1032, 1031);
  dialog.SendDlgItemMessage(1148, CB_SETCURSEL, 0);
  dialog.SendDlgItemMessage(1006, LB_SETCURSEL, static_cast<WPARAM>(-1));
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.loops, 100000000);
  EXPECT_EQ(dialog.speed, 1500.0);
  EXPECT_EQ(dialog.ratio, 1.0);
  EXPECT_EQ(dialog.name, CString("  Y Axis"));
  EXPECT_EQ(dialog.enableOrg, 1);
  EXPECT_EQ(dialog.speedMode, 0);
  EXPECT_EQ(dialog.card, 0);
  EXPECT_EQ(dialog.row, -1);
  EXPECT_EQ(boxes.Count(), 0u);

  // No radio button checked reads as -1, and -1 clears them all.
  dialog.CheckRadioButton(1031, 1032, 0);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.speedMode, -1);
  // Checks a button first, so that the -1 held in speedMode has something to clear.
  dialog.CheckRadioButton(1031, 1032, 1032);
  dialog.UpdateData(FALSE);
  EXPECT_EQ(dialog.GetCheckedRadioButton(1031, 1032), 0);
}

TEST_F(DataExchangeTest, ATextThatIsNoNumberOrOutOfRangeIsRefusedWithABoxAtItsField) {
  struct Case {
    int id;
    const char* text;
    const char* english;
    const char* chinese;
  };
  // The kind is checked before the range. 99999999999 is whole but does not fit an int, so its box
  // names the limits of int; 100000001 fits and is refused by the field's own range. 1e400 does
  // not fit a double and counts as no number.
  const Case cases[] = {
      {1118, "", "Please enter a whole number.", "请输入一个整数。"},
      {1118, "12abc", "Please enter a whole number.", "请输入一个整数。"},
      {1118, "1.5", "Please enter a whole number.", "请输入一个整数。"},
      {1118, "+-3", "Please enter a whole number.", "请输入一个整数。"},
      {1118, "99999999999", "Please enter a whole number between -2147483648 and 2147483647.",
       "请输入 -2147483648 到 2147483647 之间的整数。"},
      {1118, "100000001", "Please enter a whole number between 0 and 100000000.", "请输入 0 到 100000000 之间的整数。"},
      {1118, "-1", "Please enter a whole number between 0 and 100000000.", "请输入 0 到 100000000 之间的整数。"},
      {1152, "", "Please enter a number.", "请输入一个数字。"},
      {1152, "1,5", "Please enter a number.", "请输入一个数字。"},
      {1152, "inf", "Please enter a number.", "请输入一个数字。"},
      {1152, "nan", "Please enter a number.", "请输入一个数字。"},
      {1152, "0x10", "Please enter a number.", "请输入一个数字。"},
      {1152, "1e400", "Please enter a number.", "请输入一个数字。"},
      {1152, "2e", "Please enter a number.", "请输入一个数字。"},
      {1015, "1.0000001", "Please enter a number between 0 and 1.", "请输入 0 到 1 之间的数字。"},
  };
  for (bool chinese : {false, true}) {
    win32::SetSystemLanguageForTesting(chinese ? win32::kLangIdChinesePrc : win32::kLangIdEnglishUs);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + (chinese ? " (zh)" : " (en)"));
      dialog.loops = 5;
      dialog.speed = 20;
      dialog.ratio = 0.5;
      dialog.name = "before";
      // Puts good values back in the fields, so that each case has a single wrong one.
      dialog.UpdateData(FALSE);
      // The name is exchanged after all the number fields; if reading went on past the failure,
      // "after" would end up in the member.
      Type(1045, "after");
      Type(c.id, c.text);
      boxes.Clear();
      EXPECT_FALSE(dialog.UpdateData(TRUE));
      ASSERT_EQ(boxes.Count(), 1u);
      EXPECT_EQ(boxes.Last().text, chinese ? c.chinese : c.english);
      EXPECT_EQ(boxes.Last().icon, static_cast<UINT>(MB_ICONEXCLAMATION));
      EXPECT_EQ(boxes.Last().owner, dialog.m_hWnd);
      EXPECT_EQ(GetFocus(), dialog.GetDlgItemHandle(c.id));
      // Both start at 99 so that the empty text, whose selection is 0 to 0, still proves that the
      // answer was written.
      DWORD start = 99, end = 99;  // the whole text is selected, ready to be typed over
      dialog.SendDlgItemMessage(c.id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, std::string(c.text).size());
      EXPECT_EQ(dialog.name, CString("before"));  // the fields after the failing one stay
      // Text that cannot be read leaves the member alone, unlike a range failure, where the value
      // has already been stored when the check refuses it.
      if (c.id == 1152) {
        EXPECT_EQ(dialog.speed, 20.0);
      }
      if (c.id == 1015) {
        EXPECT_EQ(dialog.ratio, 1.0000001);  // read, then refused by its range
      }
    }
  }
}

TEST_F(DataExchangeTest, AnAtomicParameterIsStoredOnlyWhenItsTextWasRead) {
  std::atomic<double> lead{5.0};
  std::atomic<int> pulseType{1};
  dialog.parameter = &lead;
  dialog.mode = &pulseType;
  dialog.UpdateData(FALSE);
  EXPECT_EQ(Text(1048), CString("5"));
  EXPECT_EQ(Text(1010), CString("Pulse/Direction"));

  Type(1048, "2.5");
  dialog.SendDlgItemMessage(1010, CB_SETCURSEL, 0);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(lead.load(), 2.5);
  EXPECT_EQ(pulseType.load(), 0);

  // The edit is exchanged before the combo box, so its failure has to keep the new selection 1
  // from reaching pulseType.
  Type(1048, "lead");
  dialog.SendDlgItemMessage(1010, CB_SETCURSEL, 1);
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  EXPECT_EQ(lead.load(), 2.5);
  EXPECT_EQ(pulseType.load(), 0);  // after the failing field: not read
  // The dialog belongs to the fixture and outlives the two local atomics, so it must not keep
  // their addresses.
  dialog.parameter = nullptr;
  dialog.mode = nullptr;
}

}  // namespace
