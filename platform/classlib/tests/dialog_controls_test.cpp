// The standard controls of dialogs: list boxes and combo boxes (items, selection, notifications
// by mouse and keys), edit boxes (typing, digits-only and read-only boxes), radio groups, static
// pictures, the look of radio buttons and check boxes, and controls built from a template with
// its initialisation data.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWheelEvent>
#include <QTest>
#include <string>
#include <vector>

#include "platform/classlib/DialogResource.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/TestSupport.h"

namespace {

using classlib::RecordingWindow;

QWidget* WidgetOf(HWND h) { return h->widget; }

// Types text as a keyboard does, one key press per character (any script).
void TypeText(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &release);
  }
}

std::vector<std::string> Lines(CListBox& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    lines.push_back(text.str());
  }
  return lines;
}

// A list box of the program list's kind: unsorted, notifying, with a border.
HWND MakeList(CWnd& parent, DWORD extra = LBS_NOTIFY) {
  return CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | extra, 10, 10, 200, 120, parent, 1006);
}

TEST(ListBoxTest, AddingInsertingAndDeletingKeepTheSelectionOnItsLine) {
  RecordingWindow parent;
  CListBox list;
  ASSERT_TRUE(list.SubclassWindow(MakeList(parent)));
  EXPECT_EQ(list.AddString("b"), 0);
  EXPECT_EQ(list.AddString("a"), 1);  // unsorted: appended
  EXPECT_EQ(list.InsertString(-1, "c"), 2);
  EXPECT_EQ(list.InsertString(0, "first"), 0);
  EXPECT_EQ(list.InsertString(9, "nowhere"), LB_ERR);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"first", "b", "a", "c"}));

  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(list.SetCurSel(2), 2);  // "a"
  list.InsertString(1, "new");
  EXPECT_EQ(list.GetCurSel(), 3);  // still "a"
  EXPECT_EQ(list.DeleteString(0), 4);
  EXPECT_EQ(list.GetCurSel(), 2);  // still "a"
  EXPECT_EQ(list.DeleteString(3), 3);
  EXPECT_EQ(list.GetCurSel(), 2);  // a line behind it went
  EXPECT_EQ(list.DeleteString(2), 2);
  EXPECT_EQ(list.GetCurSel(), -1);  // the selected line itself went
  EXPECT_EQ(list.DeleteString(7), LB_ERR);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"new", "b"}));

  EXPECT_EQ(list.SetCurSel(5), LB_ERR);
  EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
  EXPECT_EQ(list.GetCurSel(), -1);
  list.SetCurSel(1);
  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_TRUE(parent.commands.empty());  // nothing the program did is reported

  CListBox sorted;
  ASSERT_TRUE(sorted.SubclassWindow(CreateWindowEx(0, "ListBox", "", WS_CHILD | LBS_SORT, 0, 0, 50, 50, parent, 7)));
  for (const char* s : {"pear", "Apple", "fig"}) sorted.AddString(s);
  EXPECT_EQ(Lines(sorted), (std::vector<std::string>{"Apple", "fig", "pear"}));
}

TEST(ListBoxTest, OperatorSelectionAndDoubleClickAreReportedOnlyWhenNotifying) {
  RecordingWindow parent(400, 300);
  CListBox list;
  ASSERT_TRUE(list.SubclassWindow(MakeList(parent)));
  for (const char* s : {"G00 X10.00", "G01 X1.00 Y2.00", "M09 C1 P24 S0"}) list.AddString(s);
  RECT row{};
  ASSERT_EQ(list.GetItemRect(1, &row), 0);
  QPoint onRow1((row.left + row.right) / 2, (row.top + row.bottom) / 2);

  QTest::mouseClick(WidgetOf(list), Qt::LeftButton, {}, onRow1);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(parent.CountOf(1006, LBN_SELCHANGE), 1);
  QTest::mouseClick(WidgetOf(list), Qt::LeftButton, {}, onRow1);
  EXPECT_EQ(parent.CountOf(1006, LBN_SELCHANGE), 1);  // no change, no report
  QTest::mouseClick(WidgetOf(list), Qt::LeftButton, {}, QPoint(20, 115));  // below the last line
  EXPECT_EQ(list.GetCurSel(), 1);

  QTest::mouseDClick(WidgetOf(list), Qt::LeftButton, {}, onRow1);
  EXPECT_EQ(parent.CountOf(1006, LBN_DBLCLK), 1);

  QTest::keyClick(WidgetOf(list), Qt::Key_Down);
  EXPECT_EQ(list.GetCurSel(), 2);
  QTest::keyClick(WidgetOf(list), Qt::Key_Down);  // already the last line
  QTest::keyClick(WidgetOf(list), Qt::Key_Home);
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(parent.CountOf(1006, LBN_SELCHANGE), 3);

  CListBox quiet;
  ASSERT_TRUE(quiet.SubclassWindow(CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE, 220, 10, 100, 100, parent, 9)));
  quiet.AddString("x");
  QTest::mouseDClick(WidgetOf(quiet), Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(quiet.GetCurSel(), 0);
  EXPECT_EQ(parent.CountOf(9, LBN_SELCHANGE) + parent.CountOf(9, LBN_DBLCLK), 0);
}

// A list whose owner draws the lines: records what it is asked to draw.
class DrawnList : public CListBox {
 public:
  struct Drawn {
    UINT line;
    bool selected;
  };
  std::vector<Drawn> drawn;

 protected:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    EXPECT_EQ(dis->CtlType, ODT_LISTBOX);
    EXPECT_NE(dis->hDC, nullptr);
    drawn.push_back({dis->itemID, (dis->itemState & ODS_SELECTED) != 0});
  }
};

TEST(ListBoxTest, ANoDataListCountsItsLinesAndHasTheOwnerDrawTheShownOnes) {
  RecordingWindow parent(400, 300);
  DrawnList list;
  ASSERT_TRUE(list.SubclassWindow(MakeList(parent, LBS_NOTIFY | LBS_NODATA | LBS_OWNERDRAWFIXED | WS_VSCROLL)));
  EXPECT_EQ(list.SetCount(1000000), 0);
  EXPECT_EQ(list.GetCount(), 1000000);
  EXPECT_EQ(list.AddString("ignored"), 1000000);
  EXPECT_EQ(list.InsertString(0, ""), 0);
  EXPECT_EQ(list.GetCount(), 1000002);
  CString text;
  EXPECT_EQ(list.GetText(1, text), LB_ERR);
  EXPECT_EQ(list.FindStringExact(-1, ""), LB_ERR);
  EXPECT_EQ(list.SetCurSel(1), 1);
  list.InsertString(0, "");
  EXPECT_EQ(list.GetCurSel(), 2);  // the selection moves with its line
  EXPECT_EQ(list.DeleteString(2), 1000002);
  EXPECT_EQ(list.GetCurSel(), -1);

  // The shown lines are drawn by the owner, the selected one as selected; a click selects.
  RECT row{};
  ASSERT_EQ(list.GetItemRect(3, &row), 0);
  QTest::mouseClick(WidgetOf(list), Qt::LeftButton, {}, QPoint((row.left + row.right) / 2, (row.top + row.bottom) / 2));
  EXPECT_EQ(list.GetCurSel(), 3);
  EXPECT_EQ(parent.CountOf(1006, LBN_SELCHANGE), 1);
  list.drawn.clear();
  list.Invalidate();
  list.UpdateWindow();
  ASSERT_GE(list.drawn.size(), 4u);
  EXPECT_LT(list.drawn.size(), 20u);  // the shown lines only
  for (size_t i = 0; i < list.drawn.size(); ++i) {
    EXPECT_EQ(list.drawn[i].line, i);
    EXPECT_EQ(list.drawn[i].selected, i == 3);
  }
  EXPECT_EQ(list.SetCount(2), 0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetCurSel(), -1);

  CListBox plain;
  ASSERT_TRUE(plain.SubclassWindow(CreateWindowEx(0, "ListBox", "", WS_CHILD, 0, 0, 50, 50, parent, 7)));
  EXPECT_EQ(plain.SetCount(3), LB_ERR);
  EXPECT_EQ(plain.GetCount(), 0);
}

TEST(ListBoxTest, ALongListScrollsByWheelAndBarAndBringsTheSelectedLineIntoView) {
  RecordingWindow parent(400, 300);
  CListBox list;
  ASSERT_TRUE(list.SubclassWindow(MakeList(parent, LBS_NOTIFY | WS_VSCROLL)));
  for (int i = 0; i < 40; ++i) list.AddString(("line " + std::to_string(i)).c_str());
  QWidget* w = WidgetOf(list);
  int shown = (120 - 4) / list.GetItemHeight(0);
  ASSERT_LT(shown, 40);

  QPointF inside(20, 20);
  QWheelEvent down(inside, w->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &down);
  EXPECT_EQ(list.GetTopIndex(), 3);  // three lines a notch

  list.SetCurSel(39);  // as the program runner selects the row it runs
  EXPECT_EQ(list.GetTopIndex(), 40 - shown);
  list.SetCurSel(0);
  EXPECT_EQ(list.GetTopIndex(), 0);

  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200 - 8, 110));  // the bar below its thumb
  EXPECT_EQ(list.GetTopIndex(), shown);
  EXPECT_EQ(list.GetCurSel(), 0);  // paging selects nothing
  EXPECT_EQ(parent.CountOf(1006, LBN_SELCHANGE), 0);
}

// A list that keeps its double-click for itself, as the program list does.
class ReflectingList : public CListBox {
 public:
  int doubleClicks = 0;

 protected:
  BOOL OnReflectedCommand(UINT code) override {
    if (code != LBN_DBLCLK) return FALSE;
    ++doubleClicks;
    return TRUE;
  }
};

// A parent whose handlers are bound by control id and notification code.
class BindingWnd : public CWnd {
 public:
  BindingWnd() {
    classlib::EnsureApplicationForTesting();
    Create("AfxWnd", "test", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr, 0);
  }
};

TEST(ControlNotifyTest, TheControlSeesItsNotificationFirstThenBoundHandlers) {
  BindingWnd parent;
  ReflectingList list;
  ASSERT_TRUE(list.SubclassWindow(MakeList(parent)));
  list.AddString("a");
  int selChanges = 0, doubleClicksAtParent = 0;
  parent.OnControl(1006, LBN_SELCHANGE, [&] { ++selChanges; });
  parent.OnControl(1006, LBN_DBLCLK, [&] { ++doubleClicksAtParent; });
  QTest::mouseDClick(WidgetOf(list), Qt::LeftButton, {}, QPoint(10, 6));
  EXPECT_EQ(selChanges, 1);
  EXPECT_EQ(list.doubleClicks, 1);
  EXPECT_EQ(doubleClicksAtParent, 0);
}

TEST(ComboBoxTest, ChoosingFromTheListReportsAChangeAndTheTextFollowsTheSelection) {
  BindingWnd parent;
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{10, 10, 150, 200}, &parent, 1198));
  EXPECT_LT(combo.m_hWnd->widget->height(), 40);  // the open list's height is not the box's
  combo.AddString("No.1");
  combo.AddString("No.2");
  std::vector<UINT> seen;
  for (UINT code : {CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP})
    parent.OnControl(1198, code, [&seen, code] { seen.push_back(code); });

  EXPECT_EQ(combo.SetCurSel(0), 0);  // the program's choice is not reported
  EXPECT_EQ(combo.GetWindowText(), CString("No.1"));
  EXPECT_TRUE(seen.empty());

  std::vector<std::string> offered;
  classlib::SetPopupMenuChooserForTesting([&](HMENU menu) -> UINT {
    offered.clear();
    for (const auto& item : menu->items) offered.push_back(item.text);
    return menu->items.at(1).id;  // "No.2"
  });
  QTest::mouseClick(combo.m_hWnd->widget, Qt::LeftButton, {}, QPoint(20, 8));
  EXPECT_EQ(offered, (std::vector<std::string>{"No.1", "No.2"}));
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(combo.GetWindowText(), CString("No.2"));
  EXPECT_EQ(seen, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));

  seen.clear();
  QTest::mouseClick(combo.m_hWnd->widget, Qt::LeftButton, {}, QPoint(20, 8));  // the same item again
  classlib::SetPopupMenuChooserForTesting([](HMENU) -> UINT { return 0; });
  QTest::mouseClick(combo.m_hWnd->widget, Qt::LeftButton, {}, QPoint(20, 8));  // closed unchosen
  classlib::SetPopupMenuChooserForTesting(nullptr);
  EXPECT_EQ(seen, (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_DROPDOWN, CBN_CLOSEUP}));
  EXPECT_EQ(combo.GetCurSel(), 1);

  seen.clear();
  QTest::keyClick(combo.m_hWnd->widget, Qt::Key_Up);
  EXPECT_EQ(combo.GetCurSel(), 0);
  QTest::keyClick(combo.m_hWnd->widget, Qt::Key_Up);  // already the first
  EXPECT_EQ(seen, (std::vector<UINT>{CBN_SELCHANGE}));

  EXPECT_EQ(combo.SetCurSel(5), CB_ERR);  // a bad index clears the selection
  EXPECT_EQ(combo.GetCurSel(), -1);
  EXPECT_EQ(combo.GetWindowText(), CString(""));
  combo.SetCurSel(1);
  combo.DeleteString(1);
  EXPECT_EQ(combo.GetCurSel(), -1);
  EXPECT_EQ(combo.GetWindowText(), CString(""));
}

TEST(EditTest, TypingChangesTheTextAndReportsEachChange) {
  RecordingWindow parent;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 150, 34}, &parent, 1118));
  QWidget* w = edit.m_hWnd->widget;
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 10));
  QTest::keyClicks(w, "-1.5e3");  // '.' and '-' are characters, not keys of their own
  EXPECT_EQ(edit.GetWindowText(), CString("-1.5e3"));
  EXPECT_EQ(parent.CountOf(1118, EN_CHANGE), 6);
  QTest::keyClick(w, Qt::Key_Backspace);
  QTest::keyClick(w, Qt::Key_Home);
  QTest::keyClick(w, Qt::Key_Delete);
  EXPECT_EQ(edit.GetWindowText(), CString("1.5e"));

  edit.SetWindowText("当前行号");
  EXPECT_EQ(parent.CountOf(1118, EN_CHANGE), 9);  // set by the program: reported too
  edit.SetSel(0, -1);
  TypeText(w, QString::fromUtf8("速度"));
  QTest::keyClick(w, Qt::Key_Backspace);  // a whole character, not one byte of it
  EXPECT_EQ(edit.GetWindowText(), CString("速"));
}

TEST(EditTest, DigitOnlyAndReadOnlyBoxesRefuseWhatTheyMustNotTake) {
  RecordingWindow parent;
  CEdit digits, shown;
  ASSERT_TRUE(digits.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, RECT{10, 10, 150, 34}, &parent, 1));
  ASSERT_TRUE(shown.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, RECT{10, 40, 150, 64}, &parent, 2));
  QTest::mouseClick(digits.m_hWnd->widget, Qt::LeftButton, {}, QPoint(5, 10));
  QTest::keyClicks(digits.m_hWnd->widget, "1a-2.3");
  EXPECT_EQ(digits.GetWindowText(), CString("123"));

  shown.SetWindowText("0.00");
  QTest::mouseClick(shown.m_hWnd->widget, Qt::LeftButton, {}, QPoint(5, 10));
  QTest::keyClicks(shown.m_hWnd->widget, "9");
  QTest::keyClick(shown.m_hWnd->widget, Qt::Key_Backspace);
  QTest::keyClick(shown.m_hWnd->widget, Qt::Key_Delete);
  EXPECT_EQ(shown.GetWindowText(), CString("0.00"));
  shown.SetReadOnly(FALSE);
  QTest::keyClick(shown.m_hWnd->widget, Qt::Key_End);
  QTest::keyClicks(shown.m_hWnd->widget, "9");
  EXPECT_EQ(shown.GetWindowText(), CString("0.009"));
}

TEST(RadioGroupTest, AnAutoRadioButtonClearsOnlyTheOthersOfItsGroup) {
  RecordingWindow parent(300, 200);
  auto radio = [&](UINT id, int y, DWORD extra) {
    return CreateWindowEx(0, "Button", "r", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | extra, 10, y, 80, 16, parent, id);
  };
  radio(1031, 0, WS_GROUP);
  HWND fast = radio(1032, 20, 0);
  radio(1178, 40, WS_GROUP);
  radio(1030, 60, 0);
  parent.CheckDlgButton(1031, BST_CHECKED);
  parent.CheckDlgButton(1178, BST_CHECKED);
  QTest::mouseClick(fast->widget, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_EQ(parent.IsDlgButtonChecked(1032), BST_CHECKED);
  EXPECT_EQ(parent.IsDlgButtonChecked(1031), BST_UNCHECKED);
  EXPECT_EQ(parent.IsDlgButtonChecked(1178), BST_CHECKED);  // another group
  EXPECT_EQ(parent.GetCheckedRadioButton(1031, 1032), 1032);
  parent.CheckRadioButton(1031, 1032, 1031);
  EXPECT_EQ(parent.GetCheckedRadioButton(1031, 1032), 1031);
}

// The 13 x 13 mark of a check box or radio button, as drawn after clicks on the real control.
QImage MarkOf(HWND button) {
  CWnd* w = CWnd::FromHandle(button);
  const QImage image = w->Grab();
  return image.copy(0, (image.height() - 13) / 2, 13, 13);
}

QRgb Px(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }
QRgb Sys(int index) { return gdi::ToRgb(GetSysColor(index)) | 0xFF000000u; }

TEST(ButtonLookTest, ARadioButtonIsRoundWithADotWhenChosen) {
  ResetSysColorsForTesting();
  RecordingWindow parent(300, 200);
  HWND radio = CreateWindowEx(0, "Button", "Fast", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, 10, 10,
                              80, 16, parent, 1031);
  classlib::ProcessEventsForTesting();
  for (bool chosen : {false, true}) {
    if (chosen) QTest::mouseClick(radio->widget, Qt::LeftButton, {}, QPoint(30, 8));
    ASSERT_EQ(parent.IsDlgButtonChecked(1031), chosen ? BST_CHECKED : BST_UNCHECKED);
    const QImage m = MarkOf(radio);
    // Round: the corners of its square are the face, the rim sunken, the well inside.
    for (QPoint corner : {QPoint(0, 0), QPoint(12, 0), QPoint(0, 12), QPoint(12, 12)})
      EXPECT_EQ(Px(m, corner.x(), corner.y()), Sys(COLOR_BTNFACE)) << chosen;
    EXPECT_EQ(Px(m, 6, 0), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(Px(m, 0, 6), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(Px(m, 6, 12), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Px(m, 12, 6), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Px(m, 3, 6), Sys(COLOR_WINDOW));
    // The dot: the centre and its neighbours, round (not its square's corners), only when chosen.
    const QRgb centre = chosen ? Sys(COLOR_WINDOWTEXT) : Sys(COLOR_WINDOW);
    for (QPoint p : {QPoint(6, 6), QPoint(4, 6), QPoint(8, 6), QPoint(6, 4), QPoint(6, 8), QPoint(7, 7)})
      EXPECT_EQ(Px(m, p.x(), p.y()), centre) << chosen << " at " << p.x() << "," << p.y();
    for (QPoint p : {QPoint(4, 4), QPoint(8, 8), QPoint(8, 4), QPoint(4, 8)})
      EXPECT_EQ(Px(m, p.x(), p.y()), Sys(COLOR_WINDOW)) << chosen << " at " << p.x() << "," << p.y();
  }
}

TEST(ButtonLookTest, ATickedCheckBoxShowsATickNotAFilledSquare) {
  ResetSysColorsForTesting();
  RecordingWindow parent(300, 200);
  HWND box = CreateWindowEx(0, "Button", "OUT1", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 80, 16,
                            parent, 1101);
  classlib::ProcessEventsForTesting();
  const QRgb ink = Sys(COLOR_WINDOWTEXT), well = Sys(COLOR_WINDOW);
  for (bool ticked : {false, true}) {
    if (ticked) QTest::mouseClick(box->widget, Qt::LeftButton, {}, QPoint(30, 8));
    ASSERT_EQ(parent.IsDlgButtonChecked(1101), ticked ? BST_CHECKED : BST_UNCHECKED);
    const QImage m = MarkOf(box);
    EXPECT_EQ(Px(m, 0, 0), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(Px(m, 12, 12), Sys(COLOR_BTNHIGHLIGHT));
    // The tick's strokes: down from the left to its lowest point, then up to the right.
    for (QPoint p : {QPoint(3, 5), QPoint(4, 7), QPoint(5, 9), QPoint(7, 7), QPoint(9, 3), QPoint(9, 5)})
      EXPECT_EQ(Px(m, p.x(), p.y()), ticked ? ink : well) << ticked << " at " << p.x() << "," << p.y();
    // Above and below the strokes the well shows through.
    for (QPoint p : {QPoint(3, 3), QPoint(5, 4), QPoint(9, 8), QPoint(3, 9), QPoint(8, 2)})
      EXPECT_EQ(Px(m, p.x(), p.y()), well) << ticked << " at " << p.x() << "," << p.y();
  }
}

TEST(StaticTest, APictureStaticShowsTheBitmapItIsGiven) {
  RecordingWindow parent;
  CStatic logo;
  ASSERT_TRUE(logo.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, RECT{0, 0, 40, 30}, &parent, 1312));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(10, 10, 1, 32, nullptr));
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect all(0, 0, 10, 10);
    dc.FillSolidRect(&all, RGB(200, 10, 10));
    dc.SelectObject(old);
  }
  EXPECT_EQ(logo.SetBitmap(bitmap), nullptr);
  EXPECT_EQ(logo.GetBitmap(), static_cast<HBITMAP>(bitmap));
  QImage image = logo.Grab();
  EXPECT_EQ(image.pixel(5, 5), qRgb(200, 10, 10));
  EXPECT_NE(image.pixel(20, 20), qRgb(200, 10, 10));  // beside the picture: the face colour
  logo.SetBitmap(nullptr);  // the page frees its bitmap; the static keeps no handle
}

TEST(TabCtrlTest, ClickingAnotherTabAsksTheOwnerThenReportsTheChange) {
  BindingWnd parent;
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, RECT{0, 4, 380, 204}, &parent, 1026));
  EXPECT_EQ(tabs.GetCurSel(), -1);
  EXPECT_EQ(tabs.InsertItem(0, "PtoP Motion"), 0);
  EXPECT_EQ(tabs.GetCurSel(), 0);  // the first tab is the current one
  EXPECT_EQ(tabs.InsertItem(5, "Linear Interpolation"), 1);
  EXPECT_EQ(tabs.GetItemCount(), 2);
  std::vector<UINT> seen;
  bool keep = false;
  parent.OnNotifyControl(1026, TCN_SELCHANGING, [&](NMHDR* header, LRESULT* result) {
    EXPECT_EQ(header->hwndFrom, tabs.m_hWnd);
    seen.push_back(TCN_SELCHANGING);
    *result = keep ? TRUE : FALSE;
  });
  parent.OnNotifyControl(1026, TCN_SELCHANGE, [&](NMHDR*, LRESULT* result) {
    seen.push_back(TCN_SELCHANGE);
    *result = 0;
  });

  RECT second{};
  ASSERT_TRUE(tabs.GetItemRect(1, &second));
  QPoint onSecond((second.left + second.right) / 2, (second.top + second.bottom) / 2);
  keep = true;
  QTest::mouseClick(tabs.m_hWnd->widget, Qt::LeftButton, {}, onSecond);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  keep = false;
  QTest::mouseClick(tabs.m_hWnd->widget, Qt::LeftButton, {}, onSecond);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  QTest::mouseClick(tabs.m_hWnd->widget, Qt::LeftButton, {}, onSecond);  // already current
  EXPECT_EQ(seen, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGING, TCN_SELCHANGE}));

  EXPECT_EQ(tabs.SetCurSel(0), 1);
  EXPECT_EQ(tabs.SetCurSel(7), -1);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_EQ(seen.size(), 3u);  // the program's choice is not reported

  RECT area{0, 0, 380, 200};
  tabs.AdjustRect(FALSE, &area);
  EXPECT_GT(area.top, second.bottom - 1);  // pages go below the tabs
  char text[32] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(tabs.GetItem(1, &item));
  EXPECT_STREQ(text, "Linear Interpolation");
}

// A page that draws into its own client area, as the status page draws its path plot.
class DrawingPage : public CWnd {
 protected:
  void OnPaint() override {
    CPaintDC dc(this);
    CRect plot(20, 20, 100, 100);
    dc.FillSolidRect(&plot, RGB(200, 200, 180));
  }
};

TEST(StaticTest, AFrameAndAGroupBoxLeaveWhatLiesInsideThemVisibleAndClickable) {
  classlib::EnsureApplicationForTesting();
  DrawingPage page;
  ASSERT_TRUE(page.Create("AfxWnd", "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
  // The frame and the group box come after what they hold, as a template may list them.
  HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 160, 40, 80, 20, page, 1118);
  CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, 10, 10, 100, 100, page, 1177);
  CreateWindowEx(0, "Button", "Speed", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 150, 20, 100, 60, page, 1301);
  QImage image = page.Grab();
  EXPECT_EQ(image.pixel(50, 50), qRgb(200, 200, 180));  // the page's drawing inside the frame
  EXPECT_EQ(image.pixel(200, 50), QColor(gdi::ToRgb(GetSysColor(COLOR_WINDOW))).rgb());  // the edit
  // A click there goes to the edit box, not to the group box over it.
  EXPECT_EQ(page.m_hWnd->widget->childAt(QPoint(200, 50)), edit->widget);
  EXPECT_EQ(page.m_hWnd->widget->childAt(QPoint(50, 50)), nullptr);  // inside the frame: the page
}

// A card type page: two drop-down lists filled from the template's initialisation data.
class CardTypePage : public CDialog {
 public:
  CardTypePage() : CDialog(9154) {}
  CComboBox language, controller;
  int itemsSeenAtInit = -1;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, 1006, language);
    DDX_Control(dx, 1001, controller);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    itemsSeenAtInit = controller.GetCount();
    controller.SetCurSel(2);
    return TRUE;
  }
};

TEST(DialogTemplateTest, InitialisationDataFillsTheListsBeforeTheDialogsOwnInitialisation) {
  classlib::EnsureApplicationForTesting();
  using namespace classlib;
  DialogTemplate t;
  t.caption = "Card Type";
  t.rect = Dlu(0, 0, 180, 90);
  t.items = {LText("Language", 1308, Dlu(10, 10, 60, 10)),
             ComboBox(1006, Dlu(80, 8, 80, 60), CBS_DROPDOWNLIST | WS_VSCROLL),
             LText("Controller Type", 1243, Dlu(10, 30, 60, 10)),
             ComboBox(1001, Dlu(80, 28, 80, 60)),
             DefPushButton("Next(&N)", 1007, Dlu(10, 60, 50, 14)),
             PushButton("Finished(&F)", 1190, Dlu(80, 60, 50, 14))};
  t.init = {{1001, {"ZRV 31", "ZRV 32", "ZRV 4410"}}, {1006, {"English", "Chinese"}}, {4242, {"no such control"}}};
  RegisterDialogTemplate(9154, t);
  CardTypePage page;
  ASSERT_TRUE(page.Create(9154));
  EXPECT_EQ(page.itemsSeenAtInit, 3);
  CString text;
  page.controller.GetLBText(2, text);
  EXPECT_EQ(text, CString("ZRV 4410"));
  EXPECT_EQ(page.language.GetCount(), 2);
  EXPECT_EQ(page.GetDlgItem(1007)->GetStyle() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  RECT r{};
  page.GetDlgItem(1308)->GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 60 * kDialogBaseUnitX / 4);
  page.SetWindowText("类型选择");  // relabelled while open
  EXPECT_EQ(page.m_hWnd->widget->windowTitle(), QString::fromUtf8("类型选择"));
  page.DestroyWindow();
}

}  // namespace
