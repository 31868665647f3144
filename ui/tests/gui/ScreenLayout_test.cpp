// Every window of the program opened as the operator opens it, for each card model and both
// languages, at the default frame size, judged on the real widgets: a control whose style shows
// it is on screen and lies wholly inside each of its parents up to the window's client area; a
// control whose style hides it (or that must stay hidden) is not on screen. With a modal dialog
// up, clicks on the frame and the control form do nothing. The frame's tabs lie along the bottom
// of the docking bar.
//
// With VEXO_SCREENSHOT_DIR set, every window checked is also saved there as a PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/MotionState.h"
#include "core/MotionTimer.h"
#include "core/SysParam.h"
#include "core/tests/CardTestSupport.h"
#include "core/tests/TestFolder.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/WindowObject.h"
#include "platform/win32/Module.h"
#include "resources/Resources.h"
#include "ui/AboutDlg.h"
#include "ui/CardTypeDlg.h"
#include "ui/CtrlDlg.h"
#include "ui/DlgBar1.h"
#include "ui/DlgBar2.h"
#include "ui/DlgBar3.h"
#include "ui/EquipSetDlg.h"
#include "ui/HomeSetDlg.h"
#include "ui/MainFrame.h"
#include "ui/OtherSetDlg.h"
#include "ui/PageCommon.h"
#include "ui/PalometApp.h"
#include "ui/PalometDoc.h"
#include "ui/ProgInputDlg.h"
#include "ui/PtoPSetDlg.h"
#include "ui/SetupWizard.h"
#include "ui/tests/gui/ShownWindow.h"

namespace {

// Controls that stay hidden whatever the page shows, by the template of their window.
const std::map<std::string, std::set<int>> kAlwaysHidden = {
    {"Home Setting", {1147, 1164}},
    {"Other Setting", {1012}},
};

std::string Describe(HWND h) {
  std::ostringstream s;
  s << (h->cls ? h->cls->name : std::string("?")) << " " << h->id;
  if (!h->text.empty()) s << " \"" << h->text << "\"";
  return s.str();
}

std::string RectText(const QRect& r) {
  std::ostringstream s;
  s << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
  return s.str();
}

void SaveShot(QWidget* top, const std::string& name) {
  const char* dir = std::getenv("VEXO_SCREENSHOT_DIR");
  if (!dir || !*dir) return;
  top->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// The window widgets under parent (the toolkit's own widgets, such as the menu bar, left out; the
// window widget has no meta-object of its own, so findChildren cannot tell them apart).
std::vector<classlib::WndWidget*> WindowWidgets(QWidget* parent, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  std::vector<classlib::WndWidget*> found;
  for (QWidget* c : parent->findChildren<QWidget*>(QString(), options))
    if (auto* w = dynamic_cast<classlib::WndWidget*>(c)) found.push_back(w);
  return found;
}

// The faults of one window on screen: every control under top, by its style and by what Qt shows.
std::vector<std::string> ScreenFaults(QWidget* top, const std::set<int>& mustHide = {}) {
  std::vector<std::string> faults;
  for (auto* w : WindowWidgets(top)) {
    HWND h = w->hwnd();
    if (!h || !IsWindow(h)) continue;
    bool styleShows = true;
    for (HWND a = h; a && a->widget != top; a = a->parent)
      if (!(a->style & WS_VISIBLE)) styleShows = false;
    const bool onScreen = w->isVisibleTo(top);
    if (styleShows != onScreen) {
      faults.push_back(Describe(h) + (onScreen ? " is on screen though its style hides it"
                                               : " is not on screen though its style shows it"));
      continue;
    }
    if (onScreen && h->parent && h->parent->widget == top && mustHide.count(static_cast<int>(h->id)))
      faults.push_back(Describe(h) + " is on screen but must stay hidden");
    if (!onScreen || w->width() <= 0 || w->height() <= 0) continue;
    // A page that holds controls may reach beyond its host (the single-move pages are larger than
    // the inner tab); what it shows is judged by its controls, each against every parent.
    if (!WindowWidgets(w, Qt::FindDirectChildrenOnly).empty() && h->cls &&
        h->cls->name == "AfxWnd")
      continue;
    const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
      const QRect ar(a == top ? QPoint(0, 0) : a->mapTo(top, QPoint(0, 0)), a->size());
      if (!ar.contains(r)) {
        auto* aw = dynamic_cast<classlib::WndWidget*>(a);
        faults.push_back(Describe(h) + " " + RectText(r) + " is cut by " +
                         (aw && aw->hwnd() ? Describe(aw->hwnd()) : std::string("its parent")) + " " +
                         RectText(ar));
        break;
      }
      if (a == top) break;
    }
  }
  return faults;
}

QWidget* WidgetOf(CWnd& wnd, int id) {
  HWND item = wnd.GetDlgItemHandle(id);
  return item ? item->widget : nullptr;
}

void ChooseItem(CWnd& dialog, int comboId, int item) {
  QWidget* combo = WidgetOf(dialog, comboId);
  if (!combo) return;
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < item; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

class ScreenLayoutTest : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    classlib::EnsureApplicationForTesting();
    m_queue = classlib::InstallQtMessageQueue();
    resources::InstallResources();
    classlib::SetProfileFolderForTesting(m_folder.Path());
    SetProgramFileNameForTesting(m_folder.File("vexo"));
    theApp.m_pMainWnd = nullptr;
  }
  void TearDown() override {
    DropFrame();
    StopMotionTimer(g_nMotionTimerId);
    m_queue->ClearQuit();
    win32::SetMessageQueue(nullptr);
    classlib::SetProfileFolderForTesting("");
    ResetProgramFileNameForTesting();
    g_bStartupWizardDone = 1;
    CardSimTest::TearDown();
  }

  void DropFrame() {
    if (CWnd* frame = theApp.m_pMainWnd; frame && IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    classlib::RunDeferredDeletes();
    m_template.reset();
    theApp.m_pMainWnd = nullptr;
    m_queue->ClearQuit();
  }

  // The frame as the program makes it, the set-up wizard run first with the model and language
  // chosen on its first page; each wizard page is checked while it is up.
  CMainFrame* MakeFrameThroughWizard(int model, int lang, const std::string& tag) {
    g_bStartupWizardDone = 0;
    WhenShown<CCardTypeDlg> card([&](CCardTypeDlg& page) {
      ChooseItem(page, CCardTypeDlg::kLanguageCombo, lang);
      ChooseItem(page, CCardTypeDlg::kControllerCombo, model);
      Check(page, "Type Select", tag);
      QTest::mouseClick(WidgetOf(page, CCardTypeDlg::kNextButton), Qt::LeftButton);
    });
    WhenShown<CEquipSetDlg> equip([&](CEquipSetDlg& page) {
      Check(page, "Equipment Setting", tag);
      QTest::mouseClick(WidgetOf(page, CEquipSetDlg::kNextButton), Qt::LeftButton);
    });
    WhenShown<COtherSetDlg> other([&](COtherSetDlg& page) {
      Check(page, "Other Setting", tag);
      QTest::mouseClick(WidgetOf(page, COtherSetDlg::kNextButton), Qt::LeftButton);
    });
    m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME_TEMPLATE, CPalometDoc::GetThisClass(),
                                                      RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CCtrlDlg));
    EXPECT_NE(m_template->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(card.count, 1) << tag;
    EXPECT_EQ(equip.count, 1) << tag;
    EXPECT_EQ(other.count, 1) << tag;
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (frame) frame->ShowWindow(SW_SHOW);
    classlib::ProcessEventsForTesting();
    return frame;
  }

  // Checks one top-level window (its widget is the client area) and records what is wrong.
  void Check(CWnd& window, const std::string& name, const std::string& tag) {
    classlib::ProcessEventsForTesting();
    QWidget* top = window.m_hWnd->widget;
    auto hidden = kAlwaysHidden.find(name);
    for (const std::string& f : ScreenFaults(top, hidden == kAlwaysHidden.end() ? std::set<int>{} : hidden->second))
      m_faults.push_back(tag + " " + name + ": " + f);
    // In Chinese no shown label keeps the English words of the axis columns and speed rows.
    static const std::set<std::string> kEnglishOnly = {"Axis 1", "Axis 2", "Axis 3", "Axis 4", "Axis No.",
                                                       "Distance", "Start-up Speed", "Max. Speed", "Acceleration"};
    if (g_nLangVer == 1)
      for (auto* w : WindowWidgets(top))
        if (HWND h = w->hwnd(); h && w->isVisibleTo(top) && kEnglishOnly.count(h->text))
          m_faults.push_back(tag + " " + name + ": " + Describe(h) + " is shown in English");
    std::string file = tag + "-" + name;
    for (char& c : file)
      if (c == ' ') c = '_';
    SaveShot(top, file);
  }

  // With a modal dialog up: a click on the control form's "X Axis +" starts no jog, its jog
  // "Setting" opens no second dialog, a click on the bar's last tab changes no page.
  void CheckFrameTakesNoInput(CMainFrame& frame, const std::string& what) {
    auto* form = dynamic_cast<CCtrlDlg*>(frame.GetActiveView());
    ASSERT_NE(form, nullptr);
    const int page = frame.m_TabCtrl.GetActivePage();
    // A jog that does start waits for its axis; it is stopped at once, so that the test goes on.
    bool jogged = false;
    auto stopper = std::make_shared<bool>(true);
    std::function<void()> watch = [&jogged, stopper, &watch] {
      if (!*stopper) return;
      if (g_bJogRun) {
        jogged = true;
        g_CardDispatcher.sudden_stop(1);
      }
      QTimer::singleShot(5, watch);
    };
    QTimer::singleShot(0, watch);
    QTest::mouseClick(form->m_XPlus.m_hWnd->widget, Qt::LeftButton);
    classlib::ProcessEventsForTesting();
    *stopper = false;
    EXPECT_FALSE(jogged) << what << ": X Axis + jogged";
    g_bJogRun = false;
    // A dialog that does open is closed at once, so that the test goes on.
    int opened = 0;
    WhenShown<CPtoPSetDlg> closer(
        [&](CPtoPSetDlg& d) {
          ++opened;
          d.EndDialog(IDCANCEL);
        },
        ShownWindow<CPtoPSetDlg>());
    QTest::mouseClick(form->m_JogSetting.m_hWnd->widget, Qt::LeftButton);
    classlib::ProcessEventsForTesting();
    EXPECT_EQ(opened, 0) << what << ": the jog Setting opened its dialog";
    const CRect last = frame.m_TabCtrl.GetPageWnd(2)->m_rect;
    QTest::mouseClick(frame.m_TabCtrl.m_hWnd->widget, Qt::LeftButton, {}, QPoint(last.CenterPoint().x, last.CenterPoint().y));
    EXPECT_EQ(frame.m_TabCtrl.GetActivePage(), page) << what << ": a tab click changed the page";
  }

  TestFolder m_folder;
  std::shared_ptr<classlib::QtMessageQueue> m_queue;
  std::unique_ptr<CSingleDocTemplate> m_template;
  std::vector<std::string> m_faults;
};

TEST_F(ScreenLayoutTest, EveryWindowShowsItsControlsWholeForEachModelAndLanguage) {
  const char* models[3] = {"ZRV31", "ZRV32", "ZRV4410"};
  for (int model = 0; model < 3; ++model) {
    for (int lang = 0; lang < 2; ++lang) {
      const std::string tag = std::string(models[model]) + (lang ? "-zh" : "-en");
      SCOPED_TRACE(tag);
      CMainFrame* frame = MakeFrameThroughWizard(model, lang, tag);
      ASSERT_NE(frame, nullptr);
      ASSERT_EQ(g_nCtrler, model);
      ASSERT_EQ(g_nLangVer, lang);
      CRect rect;
      frame->GetWindowRect(&rect);
      EXPECT_EQ(rect.Width(), 1024);
      EXPECT_EQ(rect.Height(), 768);

      // The frame with each of its three pages, the single-move page with each inner page.
      for (int page = 0; page < frame->m_TabCtrl.GetPageCount(); ++page) {
        const CRect tab = frame->m_TabCtrl.GetPageWnd(page)->m_rect;
        QTest::mouseClick(frame->m_TabCtrl.m_hWnd->widget, Qt::LeftButton, {},
                          QPoint(tab.CenterPoint().x, tab.CenterPoint().y));
        ASSERT_EQ(frame->m_TabCtrl.GetActivePage(), page);
        Check(*frame, "frame page " + std::to_string(page), tag);
      }
      // The I/O panel hides what the card model lacks: inputs 17-18 on the first two models,
      // outputs 17-24 on the second.
      {
        CWnd* panel = frame->m_TabCtrl.GetPageWnd(2)->m_pWnd;
        frame->m_TabCtrl.SetActivePage(2);
        classlib::ProcessEventsForTesting();
        std::vector<int> lacking;
        for (int n = 17; n <= 18 && model != 2; ++n)
          lacking.insert(lacking.end(), {CDlgBar_3::kInputLabel17 + n - 17, CDlgBar_3::kInputLamp[n - 1]});
        for (int n = 17; n <= 24 && model == 1; ++n)
          lacking.insert(lacking.end(), {CDlgBar_3::kOutputLabel17 + n - 17, CDlgBar_3::kOutputFirst + n - 1});
        for (int id : lacking) {
          QWidget* w = WidgetOf(*panel, id);
          ASSERT_NE(w, nullptr) << id;
          EXPECT_FALSE(w->isVisible()) << tag << " I/O panel control " << id << " is on screen";
        }
        EXPECT_TRUE(WidgetOf(*panel, CDlgBar_3::kOutputFirst + 15)->isVisible()) << tag << " output 16";
      }
      ASSERT_NE(g_pMotionBar, nullptr);
      frame->m_TabCtrl.SetActivePage(1);
      CTabCtrl& inner = g_pMotionBar->m_Tab;
      EXPECT_EQ(inner.GetItemCount(), model == 2 ? 3 : 2);
      for (int item = 0; item < inner.GetItemCount(); ++item) {
        CRect r;
        inner.GetItemRect(item, &r);
        QTest::mouseClick(inner.m_hWnd->widget, Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        EXPECT_EQ(inner.GetCurSel(), item);
        Check(*frame, "frame single-move " + std::to_string(item), tag);
      }
      // The move pages' row labels and column titles in the chosen language; the inner tab keeps
      // its window text.
      {
        struct Label {
          int id;
          const char* english;
          const char* chinese;
        };
        const Label columns[] = {{1235, "Axis 1", "轴 1"}, {1236, "Axis 2", "轴 2"}, {1271, "Axis 3", "轴 3"},
                                 {1272, "Axis 4", "轴 4"}, {IDC_ROW_AXIS_NO, "Axis No.", "轴号"},
                                 {IDC_ROW_DISTANCE, "Distance", "距离"}};
        const Label speeds[] = {{IDC_ROW_LOW_SPEED, "Start-up Speed", "低速度"},
                                {IDC_ROW_HIGH_SPEED, "Max. Speed", "高速度"},
                                {IDC_ROW_ACC, "Acceleration", "加速度"}};
        for (CWnd* page : {static_cast<CWnd*>(g_pPtoPPage), static_cast<CWnd*>(g_pInterPage)}) {
          ASSERT_NE(page, nullptr);
          for (const Label* set : {columns, speeds}) {
            const size_t n = set == columns ? std::size(columns) : std::size(speeds);
            for (size_t i = 0; i < n; ++i) {
              CString text;
              page->GetDlgItemText(set[i].id, text);
              EXPECT_EQ(std::string(text.GetString()), lang ? set[i].chinese : set[i].english) << set[i].id;
            }
          }
        }
        EXPECT_EQ(std::string(inner.GetWindowText().GetString()), "Tab1");
      }
      frame->m_TabCtrl.SetActivePage(0);

      // The program input dialog with each command type, as the Program menu opens it.
      {
        WhenShown<CProgInputDlg> input([&](CProgInputDlg& d) {
          for (int item = 0; item < d.m_CmdSelect.GetCount(); ++item) {
            d.m_CmdSelect.SetCurSel(item);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(1044, CBN_SELCHANGE), reinterpret_cast<LPARAM>(d.m_CmdSelect.m_hWnd));
            Check(d, "Program Input " + std::to_string(item), tag);
          }
          CheckFrameTakesNoInput(*frame, tag + " Program Input");
          d.EndDialog(IDCANCEL);
        });
        frame->SendMessage(WM_COMMAND, ID_PROGRAM_ADD, 0);
        EXPECT_EQ(input.count, 1);
      }
      // The jog and home setting dialogs, from the control form's buttons.
      auto* form = dynamic_cast<CCtrlDlg*>(frame->GetActiveView());
      ASSERT_NE(form, nullptr);
      {
        WhenShown<CPtoPSetDlg> jog([&](CPtoPSetDlg& d) {
          Check(d, "PtoP Setting", tag);
          CheckFrameTakesNoInput(*frame, tag + " PtoP Setting");
          d.EndDialog(IDCANCEL);
        });
        QTest::mouseClick(form->m_JogSetting.m_hWnd->widget, Qt::LeftButton);
        EXPECT_EQ(jog.count, 1);
      }
      {
        WhenShown<CHomeSetDlg> home([&](CHomeSetDlg& d) {
          Check(d, "Home Setting", tag);
          CheckFrameTakesNoInput(*frame, tag + " Home Setting");
          d.EndDialog(IDCANCEL);
        });
        QTest::mouseClick(form->m_HomeSetting.m_hWnd->widget, Qt::LeftButton);
        EXPECT_EQ(home.count, 1);
      }
      {
        WhenShown<CAboutDlg> about([&](CAboutDlg& d) {
          Check(d, "About", tag);
          CheckFrameTakesNoInput(*frame, tag + " About");
          d.EndDialog(IDOK);
        });
        frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
        EXPECT_EQ(about.count, 1);
      }
      DropFrame();
    }
  }
  std::ostringstream all;
  for (const std::string& f : m_faults) all << "\n  " << f;
  EXPECT_TRUE(m_faults.empty()) << m_faults.size() << " controls not as the operator must see them:" << all.str();
}

// The frame's tabs lie along the bottom of the docking bar: the pages above them, and a click in
// the strip at the bottom switches the page.
TEST_F(ScreenLayoutTest, FrameTabsLieAlongTheBottomOfTheBar) {
  g_bStartupWizardDone = 1;
  m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME_TEMPLATE, CPalometDoc::GetThisClass(),
                                                    RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CCtrlDlg));
  ASSERT_NE(m_template->OpenDocumentFile(nullptr), nullptr);
  auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  frame->ShowWindow(SW_SHOW);
  classlib::ProcessEventsForTesting();
  QWidget* tabs = frame->m_TabCtrl.m_hWnd->widget;
  const int h = tabs->height();
  ASSERT_GT(h, 60);
  for (int page = 0; page < 3; ++page) {
    const CRect tab = frame->m_TabCtrl.GetPageWnd(page)->m_rect;
    EXPECT_EQ(tab.bottom, h - 1) << page;
    EXPECT_EQ(tab.top, h - 23) << page;
    QWidget* pageWidget = frame->m_TabCtrl.GetPageWnd(page)->m_pWnd->m_hWnd->widget;
    // The page rectangle is top + 2 .. bottom - 23, the page inside it by the border and one more.
    EXPECT_EQ(pageWidget->geometry().top(), 4) << page;
    EXPECT_EQ(pageWidget->geometry().bottom() + 1, h - 23 - 2) << page;
  }
  const CRect second = frame->m_TabCtrl.GetPageWnd(2)->m_rect;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(second.CenterPoint().x, second.CenterPoint().y));
  EXPECT_EQ(frame->m_TabCtrl.GetActivePage(), 2);
  EXPECT_TRUE(frame->m_TabCtrl.GetPageWnd(2)->m_pWnd->m_hWnd->widget->isVisible());
  EXPECT_FALSE(frame->m_TabCtrl.GetPageWnd(0)->m_pWnd->m_hWnd->widget->isVisible());
}

}  // namespace
