// The set-up wizard driven as an operator drives it, on the card simulator: the card type page,
// the equipment and other setting pages, their page loop with the quit question, and what
// reaches the parameters, the parameter file, the cards and the message boxes.
#include "ui/SetupWizard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/MotionTimer.h"
#include "core/tests/CardTestSupport.h"
#include "core/tests/TestFolder.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/WindowObject.h"
#include "ui/CardTypeDlg.h"
#include "ui/EquipSetDlg.h"
#include "ui/OtherSetDlg.h"

namespace {

using Page = CDialog;

// Null for a window that is not a wizard page, which is how ShownPage passes over other dialogs.
// The names are the ones a Step's page is compared with, so a new page class needs a line here;
// without it the operator never sees the page and the script waits in its modal loop.
const char* PageName(CWnd* wnd) {
  if (dynamic_cast<CCardTypeDlg*>(wnd)) return "card type";
  if (dynamic_cast<CEquipSetDlg*>(wnd)) return "equipment";
  if (dynamic_cast<COtherSetDlg*>(wnd)) return "other";
  return nullptr;
}

// The wizard page on screen, if any (a page that has ended is hidden at once).
Page* ShownPage() {
  // Top-level widgets include hidden ones and ones the class library did not make, so a candidate
  // must be a WndWidget, visible and still tied to a window handle before its object is looked at.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* widget = dynamic_cast<classlib::WndWidget*>(w);
    if (!widget || !widget->isVisible() || !widget->hwnd()) continue;
    CWnd* wnd = widget->hwnd()->wnd;
    // The downcast holds because PageName gives a name only to the three dialog classes.
    if (PageName(wnd)) return static_cast<Page*>(wnd);
  }
  return nullptr;
}

// What the operator does on the pages, one step per page shown, in order. A page that the script
// does not expect fails the test and ends the program (the quit request ends every page).
class Operator {
 public:
  // page is the PageName the step waits for; act runs once, from a timer inside that page's modal
  // loop. An act has to close its page before it returns: otherwise the next poll finds the same
  // page still up and holds it against the following step.
  struct Step {
    std::string page;
    std::function<void(Page&)> act;
  };
  // The first poll is only queued here and fires once an event loop runs. The operator must
  // therefore exist before the wizard is started, since that call does not return until the pages
  // are done.
  explicit Operator(std::vector<Step> steps) : m_steps(steps.begin(), steps.end()) { Schedule(); }
  // A poll is still pending when the operator goes out of scope. Its lambda holds its own share of
  // this flag, so it can read false and leave the destroyed object alone.
  ~Operator() { *m_alive = false; }

  std::vector<std::string> pages;  // the pages acted on, in order
  bool Done() const { return m_steps.empty(); }

 private:
  // A fresh single shot each time, so that it also fires inside the next page's modal loop.
  void Schedule() {
    auto alive = m_alive;
    QTimer::singleShot(5, [this, alive] {
      if (*alive) Poll();
    });
  }
  void Poll() {
    // Queued before the step runs, because act may enter another modal loop and not come back
    // until that loop ends; the poll for the next page must already be waiting by then.
    Schedule();
    // After a failure no page is looked for, so one unexpected page gives one failure and not a
    // new one at each poll.
    Page* page = m_failed ? nullptr : ShownPage();
    if (!page) return;
    const std::string name = PageName(page);
    // An empty script counts as a mismatch too: a page that comes up after the last step fails the
    // test just like a page out of order.
    if (m_steps.empty() || m_steps.front().page != name) {
      ADD_FAILURE() << "page shown: " << name
                    << ", expected: " << (m_steps.empty() ? "none" : m_steps.front().page);
      m_failed = true;
      // Ends the modal loops so that RunStartupWizard returns and the test finishes; with nobody
      // left to press a button it would hang.
      win32::PostQuitMessage(0);
      return;
    }
    // Taken off the queue before it runs: a poll fired from inside act must see the next step, and
    // the local copy keeps the function object alive while it executes.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    pages.push_back(name);
    step.act(*page);
  }

  std::deque<Step> m_steps;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  bool m_failed = false;
};

// Null when the page has no such control. Press, Choose and Escape hand the result straight to
// QTest, so they are meant for controls the page is known to have.
QWidget* WidgetOf(Page& page, UINT id) {
  HWND item = page.GetDlgItemHandle(static_cast<int>(id));
  return item ? item->widget : nullptr;
}
void Press(Page& page, UINT id) { QTest::mouseClick(WidgetOf(page, id), Qt::LeftButton); }
// Chooses item index of a combo box with the keyboard.
void Choose(Page& page, UINT id, int index) {
  // Home goes to item 0 and each Down moves one further, so index 2 is Home, Down, Down. The items
  // in between are selected on the way.
  QWidget* combo = WidgetOf(page, id);
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}
// Replaces the whole text of the field in one go, without key events, so the old text need not be
// deleted first.
void Type(Page& page, UINT id, const char* text) { page.SetDlgItemText(static_cast<int>(id), text); }
// The control only receives the key; what the tests want from it is that the dialog treats Escape
// as Cancel.
void Escape(Page& page, UINT id) { QTest::keyClick(WidgetOf(page, id), Qt::Key_Escape); }
std::string TextOf(Page& page, UINT id) {
  CString text;
  page.GetDlgItemText(static_cast<int>(id), text);
  return text.GetString();
}
std::string Caption(Page& page) { return page.GetWindowText().GetString(); }
bool Enabled(Page& page, UINT id) {
  return page.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE;
}
// CB_GETCURSEL gives -1 when nothing is selected, which the home mode test relies on.
int Selection(Page& page, UINT id) {
  return static_cast<int>(page.SendDlgItemMessage(static_cast<int>(id), CB_GETCURSEL));
}
std::vector<std::string> Items(Page& page, UINT id) {
  std::vector<std::string> items;
  const int count = static_cast<int>(page.SendDlgItemMessage(static_cast<int>(id), CB_GETCOUNT));
  // CB_GETLBTEXT writes a terminating zero, so the buffer is one longer than the text and is cut
  // at the zero afterwards: "No.1" has length 4, is read into 5 characters and ends up as 4 again.
  for (int i = 0; i < count; ++i) {
    std::string text(
        static_cast<std::size_t>(page.SendDlgItemMessage(static_cast<int>(id), CB_GETLBTEXTLEN, i)) + 1,
        '\0');
    page.SendDlgItemMessage(static_cast<int>(id), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.find('\0'));
    items.push_back(text);
  }
  return items;
}

// Returns the log lines that start with the name and an opening bracket, in log order. The bracket
// keeps a shorter name from matching a longer one: "set_el" does not find "set_el_logic(1,1)".
std::vector<std::string> CallsOf(const std::string& log, const std::string& name) {
  std::vector<std::string> calls;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(name + "(", 0) == 0) calls.push_back(line);
  return calls;
}

using Card = CCardTypeDlg;
using Equip = CEquipSetDlg;
using Other = COtherSetDlg;

// Gives each test its own parameter file in a temporary folder, simulated cards and a Qt message
// queue, then lets an Operator work the modal pages while RunStartupWizard blocks.
class WizardTest : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    classlib::EnsureApplicationForTesting();
    m_queue = classlib::InstallQtMessageQueue();
    // Must precede LoadSysParam: the parameter file goes beside the program file, so this is what
    // puts sysparam.cfg into the test folder, where ParamFile reads it.
    SetProgramFileNameForTesting(m_folder.File("vexo"));
    LoadSysParam();  // writes a file of defaults
    // Language and card model are themselves kept in the parameter file, so they are set after
    // loading. The done flag has to be 0, or RunStartupWizard returns without showing a page.
    g_nLangVer = 0;
    g_nCtrler = 1;
    g_bStartupWizardDone = 0;
    // Last, so that the tests count only the card calls and message boxes that the wizard itself
    // causes.
    ClearLogs();
    m_boxes.Clear();
  }
  void TearDown() override {
    // A test may end with a quit request pending, as the cancel test does; it is withdrawn while
    // the queue is still installed.
    m_queue->ClearQuit();
    win32::SetMessageQueue(nullptr);
    ResetProgramFileNameForTesting();
    CardSimTest::TearDown();
  }

  // Runs the wizard with the operator's steps; every step must have been taken.
  std::vector<std::string> Run(std::vector<Operator::Step> steps) {
    // Built before the wizard starts, because the wizard blocks in its pages' modal loops and the
    // operator's timers fire from inside them.
    Operator op(std::move(steps));
    RunStartupWizard();
    EXPECT_TRUE(op.Done()) << "the wizard ended before the operator's last step";
    return op.pages;
  }
  std::string ParamFile() const {
    // Binary mode keeps the CR LF line ends as they are in the file; FileHas searches for them.
    std::ifstream in(m_folder.File("sysparam.cfg"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The line end is part of the search, so the value must match to its last character:
  // "[Ctrler]=2" is not found in "[Ctrler]=21".
  bool FileHas(const std::string& line) const { return ParamFile().find(line + "\r\n") != std::string::npos; }
  // Taking the log also empties it. Tests call this and ignore the result to start counting from
  // that moment.
  std::string TakeLogOf(int model) { return CSimControl(Module(model)).sim_take_log(); }

  TestFolder m_folder;
  std::shared_ptr<classlib::QtMessageQueue> m_queue;
};

// --- The card type page and the wizard's flow ---

TEST_F(WizardTest, NextThroughThreePagesSavesInitialisesDerivesAndSendsTheSignalSetUp) {
  // Worked example for axis 1: a lead of 2 mm over 1000 pulses at ratio 1 gives 0.002 mm per
  // pulse. These arrays count axes from 0, g_PulseEquiv from 1, so the result is read at index 1.
  g_dbMotorPulse[0] = 1000;
  g_dbGuide[0] = 2;
  g_dbMotorRatio[0] = 1;
  // Comes back below as set_el_logic(1,1): axis number 1, level 1.
  g_nElEffLev[0] = 1;
  auto pages = Run({
      {"card type",
       [](Page& p) {
         EXPECT_EQ(Caption(p), "Type Select");
         EXPECT_EQ(Selection(p, Card::kControllerCombo), 1);
         EXPECT_EQ(Items(p, Card::kControllerCombo),
                   (std::vector<std::string>{"ZRV 31", "ZRV 32", "ZRV 4410"}));
         Choose(p, Card::kControllerCombo, 2);
         Press(p, Card::kNextButton);
       }},
      {"equipment",
       [this](Page& p) {
         // The model and the language were saved before the cards were initialised.
         EXPECT_TRUE(FileHas("[Ctrler]=2"));
         EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Card(s) = 2,Axis = 8"}));
         EXPECT_EQ(Caption(p), "Equipment Setting");
         Press(p, Equip::kNextButton);
       }},
      {"other",
       [this](Page& p) {
         // Leaving the equipment page derived the pulse equivalents: 2 mm / 1000 pulses.
         EXPECT_DOUBLE_EQ(g_PulseEquiv[1], 0.002);
         // Drops what card initialisation logged, so the log read after the wizard holds only the
         // calls made by leaving this last page.
         TakeLogOf(2);
         Press(p, Other::kNextButton);
       }},
  });
  EXPECT_EQ(pages, (std::vector<std::string>{"card type", "equipment", "other"}));
  EXPECT_EQ(g_nCtrler, 2);
  EXPECT_EQ(g_CardDispatcher.m_nCardType, 2);
  const std::string log = TakeLogOf(2);
  // One call per axis: two cards of four axes.
  EXPECT_EQ(CallsOf(log, "set_el_logic").size(), 8u);
  EXPECT_EQ(CallsOf(log, "set_el_logic").front(), "set_el_logic(1,1)");
  EXPECT_EQ(g_bStartupWizardDone, 1);
  // Once per run.
  Operator none({});
  // With the done flag set no page may open. If one did, the operator without steps would report
  // it and post a quit request, so the second run cannot hang.
  RunStartupWizard();
  EXPECT_FALSE(m_queue->QuitRequested());
}

TEST_F(WizardTest, ChineseRelabelsTheCardTypePageAtOnceAndTheNextPagesOpenInChinese) {
  Run({
      {"card type",
       [](Page& p) {
         EXPECT_EQ(TextOf(p, Card::kLanguageLabel), "Language");
         Choose(p, Card::kLanguageCombo, 1);
         // The choice takes effect from the key press itself, before Next is pressed; the file is
         // checked on the following page, after Next has saved it.
         EXPECT_EQ(g_nLangVer, 1);
         EXPECT_EQ(Caption(p), "类型选择");
         EXPECT_EQ(TextOf(p, Card::kLanguageLabel), "语言类型");
         EXPECT_EQ(TextOf(p, Card::kControllerLabel), "控制卡选择");
         EXPECT_EQ(TextOf(p, Card::kNextButton), "下一步(&N)");
         EXPECT_EQ(TextOf(p, Card::kFinishedButton), "完成(&F)");
         Press(p, Card::kNextButton);
       }},
      {"equipment",
       [this](Page& p) {
         EXPECT_TRUE(FileHas("[LangVer]=1"));
         EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"卡数 = 2,轴数 = 8"}));
         EXPECT_EQ(Caption(p), "设备设置");
         EXPECT_EQ(Items(p, Equip::kStageCombo[0]), (std::vector<std::string>{"平移台", "旋转台"}));
         EXPECT_EQ(TextOf(p, Equip::kColumnCaption[0]), "X轴");
         Press(p, Equip::kNextButton);
       }},
      {"other",
       [](Page& p) {
         EXPECT_EQ(Caption(p), "其它设置");
         EXPECT_EQ(TextOf(p, Other::kUpButton), "上一步(&U)");
         Press(p, Other::kNextButton);
       }},
  });
}

TEST_F(WizardTest, FinishedSetsUpTheCardsAndSavesWithoutTheOtherPages) {
  g_dbMotorPulse[0] = 1000;
  g_dbGuide[0] = 2;
  g_dbMotorRatio[0] = 1;
  auto pages = Run({{"card type", [](Page& p) {
                       Choose(p, Card::kControllerCombo, 0);
                       Press(p, Card::kFinishedButton);
                     }}});
  EXPECT_EQ(pages, (std::vector<std::string>{"card type"}));
  EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Card(s) = 2,Axis = 8"}));
  EXPECT_DOUBLE_EQ(g_PulseEquiv[1], 0.002);
  // The log was not emptied on the way, so it covers both the card initialisation and the signal
  // set-up that Finished runs in one go.
  const std::string log = TakeLogOf(0);
  EXPECT_EQ(CallsOf(log, "init_board").size(), 1u);
  EXPECT_EQ(CallsOf(log, "set_sd_logic").size(), 8u);
  EXPECT_TRUE(FileHas("[Ctrler]=0"));
  EXPECT_EQ(g_bStartupWizardDone, 1);
}

TEST_F(WizardTest, CancelAsksToQuitAndShowsThePageAgainAsItOpened) {
  g_dbMotorPulse[1] = 4000;
  Run({
      {"card type", [](Page& p) { Press(p, Card::kNextButton); }},
      {"equipment",
       [this](Page& p) {
         // Removes the card count box, so that the quit question is the only one counted on the
         // next page.
         m_boxes.Clear();
         // Only the first question is answered with Cancel. The second Escape finds no queued
         // answer and gets the recorder's default, which is OK here.
         m_boxes.QueueAnswers({IDCANCEL});
         Type(p, Equip::kMotorPulseEdit[1], "123");
         Escape(p, Equip::kNextButton);
       }},
      {"equipment",
       [this](Page& p) {
         // Last() needs a recorded box, hence ASSERT. It leaves only this lambda; the page then
         // stays up and the operator's next poll, with no steps left, ends the run.
         ASSERT_EQ(m_boxes.Count(), 1u);
         EXPECT_EQ(m_boxes.Last().text, "Are you sure to quit the program?");
         EXPECT_EQ(m_boxes.Last().buttons, MB_OKCANCEL);
         EXPECT_EQ(m_boxes.Last().icon, 0u);
         EXPECT_EQ(TextOf(p, Equip::kMotorPulseEdit[1]), "4000");
         // Puts something into the program list, so that the empty list checked after the run
         // shows that quitting cleared it.
         g_ProgramList.Add(ProgramStep{});
         Type(p, Equip::kMotorPulseEdit[1], "123");
         Escape(p, Equip::kNextButton);  // and OK to the question
       }},
  });
  // The quit ended the wizard: no further page, nothing of the cancelled page stored.
  EXPECT_TRUE(m_queue->QuitRequested());
  EXPECT_EQ(g_ProgramList.GetSize(), 0);
  EXPECT_EQ(g_dbMotorPulse[1], 4000.0);
  // The wizard counts as done even when it was ended by quitting.
  EXPECT_EQ(g_bStartupWizardDone, 1);
}

TEST_F(WizardTest, CancelInAnotherLanguageOnlyShowsThePageAgain) {
  // Neither English (0) nor Chinese (1): the page keeps its template texts, and Cancel asks
  // nothing but brings the page up again.
  g_nLangVer = 2;
  Run({
      {"card type",
       [](Page& p) {
         EXPECT_EQ(Caption(p), "Card Type");  // the template's texts
         Escape(p, Card::kNextButton);
       }},
      {"card type",
       [this](Page& p) {
         EXPECT_EQ(m_boxes.Count(), 0u);
         Press(p, Card::kFinishedButton);
       }},
  });
  EXPECT_FALSE(m_queue->QuitRequested());
}

// --- The equipment setting page ---

TEST_F(WizardTest, EquipmentSaveStoresTheShownCardAndRecomputesTheUnits) {
  // Index 5 is the second column of the second card: 4 axes of card 1 plus column 1.
  g_nEquip[5] = 1;  // axis B: a rotary table
  g_nUnit[5] = 0;
  g_dbGuide[5] = 7;
  Run({
      {"card type", [](Page& p) { Press(p, Card::kNextButton); }},
      {"equipment",
       [this](Page& p) {
         EXPECT_EQ(Items(p, Equip::kCardCombo), (std::vector<std::string>{"No.1", "No.2"}));
         EXPECT_TRUE(Enabled(p, Equip::kCheckTimeEdit));
         Choose(p, Equip::kLinearUnitCombo, 2);  // micrometres
         Choose(p, Equip::kRotaryUnitCombo, 1);  // degrees
         Choose(p, Equip::kRealTimeCombo, 1);
         Choose(p, Equip::kEncFreqCombo[2], 0);
         Type(p, Equip::kMotorPulseEdit[0], "2500");
         Type(p, Equip::kCheckTimeEdit, "0.5");
         // A refused confirmation stores nothing.
         m_boxes.Clear();
         // One Cancel is queued, so the first Save is refused and the second, with the queue
         // empty, is confirmed.
         m_boxes.QueueAnswers({IDCANCEL});
         Press(p, Equip::kSaveButton);
         EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Are you sure to save it?"}));
         EXPECT_NE(g_dbMotorPulse[0], 2500.0);
         Press(p, Equip::kSaveButton);
         EXPECT_EQ(g_dbMotorPulse[0], 2500.0);
         // The combo box holds choices, not the value itself: item 0 stores 1 and item 1 stores 4.
         // Column 3 was not touched and keeps 4.
         EXPECT_EQ(g_nEncFreq[2], 1);
         EXPECT_EQ(g_nEncFreq[3], 4);
         EXPECT_EQ(g_nUnitLine, 2);
         // The rotary list starts further up the unit numbers than the linear one: its item 1 is
         // stored as 3, while item 2 of the linear list is stored as 2.
         EXPECT_EQ(g_nUnitCir, 3);
         EXPECT_EQ(g_nInput, 1);
         EXPECT_EQ(g_dbCheckTime, 0.5);
         // Searched without the line end, so any decimals written after 2500 do not matter.
         EXPECT_NE(ParamFile().find("[MotorPulse[0]]=2500"), std::string::npos);

         // The second card: the card-1 settings are disabled, the captions change.
         Choose(p, Equip::kCardCombo, 1);
         EXPECT_EQ(TextOf(p, Equip::kColumnCaption[0]), "A Axis");
         EXPECT_EQ(TextOf(p, Equip::kSaveButton), "No.2 Card Save(&S)");
         for (UINT id : {Equip::kCheckTimeEdit, Equip::kLinearUnitCombo, Equip::kRotaryUnitCombo,
                         Equip::kRealTimeCombo})
           EXPECT_FALSE(Enabled(p, id)) << id;
         // A rotary column has no screw lead to edit; its stored lead is kept.
         EXPECT_FALSE(Enabled(p, Equip::kGuideEdit[1]));
         EXPECT_TRUE(Enabled(p, Equip::kGuideEdit[0]));
         Type(p, Equip::kRatioEdit[1], "3");
         Press(p, Equip::kSaveButton);
         // Column 1 of card 2 lands at index 5, while index 0 below still has the value saved for
         // card 1: Save touches only the card shown.
         EXPECT_EQ(g_dbMotorRatio[5], 3.0);
         EXPECT_EQ(g_dbMotorPulse[0], 2500.0);
         EXPECT_EQ(g_dbGuide[5], 7.0);
         EXPECT_EQ(g_nUnit[4], 2);  // linear: micrometres
         EXPECT_EQ(g_nUnit[5], 3);  // rotary: degrees
         EXPECT_EQ(g_nUnit[0], 2);
         EXPECT_EQ(g_nUnit[12], 2);  // every one of the 16 axes
         EXPECT_EQ(g_dbCheckTime, 0.5);
         Press(p, Equip::kNextButton);
       }},
      {"other", [](Page& p) { Press(p, Other::kNextButton); }},
  });
}

TEST_F(WizardTest, EquipmentFieldThatIsNotANumberIsRefusedAndStoresNothing) {
  Run({
      {"card type", [](Page& p) { Press(p, Card::kNextButton); }},
      {"equipment",
       [this](Page& p) {
         m_boxes.Clear();
         Type(p, Equip::kMotorPulseEdit[0], "fast");
         // A valid entry beside the unreadable one. That it is not stored either shows that Save
         // takes the whole page or nothing.
         Type(p, Equip::kRatioEdit[3], "9");
         Press(p, Equip::kSaveButton);
         EXPECT_EQ(m_boxes.Count(), 1u);  // the data exchange's box, no confirmation
         EXPECT_NE(g_dbMotorRatio[3], 9.0);
         // Next does not leave the page while a field cannot be read.
         Press(p, Equip::kNextButton);
         EXPECT_TRUE(p.IsWindowVisible());
         // The field has to be readable again before Next can leave; otherwise the operator would
         // find this page where it expects the other one.
         Type(p, Equip::kMotorPulseEdit[0], "1000");
         Press(p, Equip::kNextButton);
       }},
      {"other", [](Page& p) { Press(p, Other::kNextButton); }},
  });
}

// A lead, pulse count or ratio that is not a positive number would leave the axis no pulse
// equivalent: the page says which axis and stores nothing. Text, an empty field and "inf" never
// get that far (the data exchange refuses them); a rotary table has no lead to judge.
TEST_F(WizardTest, EquipmentLeadPulseCountOrRatioThatIsNotPositiveIsRefused) {
  // The axis named is the column plus one, so kGuideEdit[2] belongs to axis 3. The tiny lead is
  // itself above zero as a double, but divided by the default 3200 pulses it underflows to 0, so
  // judging the entered values alone would let it through.
  const struct {
    const char* name;
    UINT field;
    const char* text;
    int axis;  // the axis named, 0: stored
  } cases[] = {
      {"zero lead", Equip::kGuideEdit[0], "0", 1},
      {"negative lead", Equip::kGuideEdit[2], "-4", 3},
      {"zero pulse count", Equip::kMotorPulseEdit[1], "0", 2},
      {"negative pulse count", Equip::kMotorPulseEdit[3], "-3200", 4},
      {"zero ratio", Equip::kRatioEdit[0], "0", 1},
      {"negative ratio", Equip::kRatioEdit[1], "-1", 2},
      {"tiny lead", Equip::kGuideEdit[0], "1e-323", 1},  // its equivalent is no number above 0
      {"small positive values", Equip::kRatioEdit[0], "0.001", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the defaults, since the stored case changes a ratio and the checks
    // below compare with default values. The done flag must be cleared again, or the wizard would
    // not open a second time.
    SetSysParamDefaults();
    g_nLangVer = 0;
    g_bStartupWizardDone = 0;
    Run({
        {"card type", [](Page& p) { Press(p, Card::kNextButton); }},
        {"equipment",
         [&](Page& p) {
           m_boxes.Clear();
           Type(p, c.field, c.text);
           Press(p, Equip::kSaveButton);
           if (c.axis == 0) {
             EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Are you sure to save it?"}));
             EXPECT_EQ(g_dbMotorRatio[0], 0.001);
           } else {
             EXPECT_EQ(m_boxes.Texts(),
                       (std::vector<std::string>{
                           "Error:The equipment setting of axis " + std::to_string(c.axis) +
                           " is wrong: its lead, motor pulses and ratio must be positive numbers!"}));
             // All four columns are compared, not just the one with the bad entry: a refusal
             // leaves every setting of the card at its default.
             for (int i = 0; i < 4; ++i) {
               EXPECT_EQ(g_dbGuide[i], 4.0);
               EXPECT_EQ(g_dbMotorPulse[i], 3200.0);
               EXPECT_EQ(g_dbMotorRatio[i], 1.0);
             }
           }
           // Next leaves even though the refused value is still in the field: it is a readable
           // number, and Next stores nothing from the page.
           Press(p, Equip::kNextButton);
         }},
        {"other", [](Page& p) { Press(p, Other::kNextButton); }},
    });
  }
}

TEST_F(WizardTest, EquipmentControlsFollowTheModelAndTheCardCount) {
  struct Case {
    int model, cards;
    std::vector<bool> feedbackEnabled;  // per column
    bool realTime;
  };
  // Model 0 has neither feedback fields nor the real-time choice, model 1 has feedback on all four
  // columns, model 2 only on the first two.
  const Case cases[] = {{0, 2, {false, false, false, false}, false},
                        {1, 1, {true, true, true, true}, true},
                        {2, 2, {true, true, false, false}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    g_bStartupWizardDone = 0;
    UseCards(c.cards);
    // Set afresh in each round, because saving under model 0 replaces it with 4.
    g_nEncFreq[0] = 1;
    Run({
        {"card type",
         [&](Page& p) {
           Choose(p, Card::kControllerCombo, c.model);
           Press(p, Card::kNextButton);
         }},
        {"equipment",
         [&](Page& p) {
           EXPECT_EQ(Items(p, Equip::kCardCombo).size(), c.cards == 1 ? 1u : 2u);
           EXPECT_EQ(Enabled(p, Equip::kRealTimeCombo), c.realTime);
           for (int k = 0; k < 4; ++k) {
             EXPECT_EQ(Enabled(p, Equip::kFeedBackEdit[k]), c.feedbackEnabled[k]) << k;
             EXPECT_EQ(Enabled(p, Equip::kErrorEdit[k]), c.feedbackEnabled[k]) << k;
             EXPECT_EQ(Enabled(p, Equip::kEncFreqCombo[k]), c.feedbackEnabled[k]) << k;
           }
           // ZRV 31 shows the default "4" whatever is stored, and Save stores it.
           EXPECT_EQ(Selection(p, Equip::kEncFreqCombo[0]), c.model == 0 ? 1 : 0);
           Press(p, Equip::kSaveButton);
           EXPECT_EQ(g_nEncFreq[0], c.model == 0 ? 4 : 1);
           Press(p, Equip::kNextButton);
         }},
        {"other", [](Page& p) { Press(p, Other::kNextButton); }},
    });
  }
}

TEST_F(WizardTest, NextWithoutSaveKeepsTheOldValuesAndUpOpensAFreshEquipmentPage) {
  g_dbMotorPulse[0] = 3200;
  Run({
      {"card type", [](Page& p) { Press(p, Card::kNextButton); }},
      {"equipment",
       [](Page& p) {
         Type(p, Equip::kMotorPulseEdit[0], "999");
         Press(p, Equip::kNextButton);
       }},
      {"other",
       [](Page& p) {
         EXPECT_EQ(g_dbMotorPulse[0], 3200.0);
         // Up goes back in the page loop to an equipment page that loads the stored parameters, so
         // the 999 typed before is gone.
         Press(p, Other::kUpButton);
       }},
      {"equipment",
       [](Page& p) {
         EXPECT_EQ(TextOf(p, Equip::kMotorPulseEdit[0]), "3200");
         Press(p, Equip::kNextButton);
       }},
      {"other", [](Page& p) { Press(p, Other::kNextButton); }},
  });
}

// --- The other setting page ---

TEST_F(WizardTest, OtherSaveWritesTheShownValuesIntoAllFourAxesOfTheCard) {
  // Alternating levels make the copying visible. The page shows the first axis of the card and
  // Save writes that to all four: card 2 starts as 0,1,0,1 and ends as 0,0,0,0.
  for (int i = 0; i < 8; ++i) g_nElEffLev[i] = i % 2;
  g_nElEffLev[0] = 0;
  g_nHomeType[4] = 7;  // no such mode: shown as no selection, stored back as -1
  Run({
      {"card type",
       [](Page& p) {
         Choose(p, Card::kControllerCombo, 2);
         Press(p, Card::kNextButton);
       }},
      {"equipment", [](Page& p) { Press(p, Equip::kNextButton); }},
      {"other",
       [this](Page& p) {
         EXPECT_EQ(Items(p, Other::kHomeModeCombo).size(), 6u);
         EXPECT_EQ(Items(p, Other::kPulseModeCombo),
                   (std::vector<std::string>{"Double Pulse", "Pulse/Direction"}));
         EXPECT_FALSE(p.GetDlgItem(static_cast<int>(Other::kEncFreqCombo))->IsWindowVisible());
         Choose(p, Other::kLimitLevelCombo, 1);
         Choose(p, Other::kHomeModeCombo, 5);
         m_boxes.Clear();
         Press(p, Other::kSaveButton);
         EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Are you sure to save it?"}));
         for (int i = 0; i < 4; ++i) {
           EXPECT_EQ(g_nElEffLev[i], 1) << i;
           EXPECT_EQ(g_nHomeType[i], 5) << i;
         }
         // Saving card 1 stops at index 3; the first axis of card 2 is unchanged.
         EXPECT_EQ(g_nElEffLev[4], 0);
         // Save writes the file itself, without waiting for Next.
         EXPECT_TRUE(FileHas("[ElEffLev[3]]=1"));
         Choose(p, Other::kCardCombo, 1);
         EXPECT_EQ(TextOf(p, Other::kSaveButton), "No.2 Card Save(&S)");
         EXPECT_EQ(Selection(p, Other::kHomeModeCombo), -1);
         Press(p, Other::kSaveButton);
         for (int i = 4; i < 8; ++i) {
           EXPECT_EQ(g_nElEffLev[i], 0) << i;
           EXPECT_EQ(g_nHomeType[i], -1) << i;
         }
         // Empties the log so that the list compared after the run comes only from leaving this
         // page.
         TakeLogOf(2);
         Press(p, Other::kNextButton);
       }},
  });
  // Compares the order as well as the levels: axes 1 to 4 carry the level chosen for card 1, axes
  // 5 to 8 the one saved for card 2.
  EXPECT_EQ(CallsOf(TakeLogOf(2), "set_el_logic"),
            (std::vector<std::string>{"set_el_logic(1,1)", "set_el_logic(2,1)", "set_el_logic(3,1)",
                                      "set_el_logic(4,1)", "set_el_logic(5,0)", "set_el_logic(6,0)",
                                      "set_el_logic(7,0)", "set_el_logic(8,0)"}));
}

TEST_F(WizardTest, OtherHomeModesFollowTheModelAndOneCardOffersOnlyTheFirst) {
  struct Case {
    int model;
    std::size_t modes;
    bool enabled;
  };
  for (const Case& c : {Case{0, 0, false}, Case{1, 2, true}, Case{2, 6, true}}) {
    SCOPED_TRACE(c.model);
    g_bStartupWizardDone = 0;
    UseCards(1);
    // Needed in each round: model 0 offers no home modes, so Save stores -1 there, and the next
    // model must start from a valid mode again.
    g_nHomeType[0] = 1;
    Run({
        {"card type",
         [&](Page& p) {
           Choose(p, Card::kControllerCombo, c.model);
           Press(p, Card::kNextButton);
         }},
        {"equipment", [](Page& p) { Press(p, Equip::kNextButton); }},
        {"other",
         [&](Page& p) {
           EXPECT_EQ(Items(p, Other::kCardCombo), (std::vector<std::string>{"No.1"}));
           EXPECT_EQ(Items(p, Other::kHomeModeCombo).size(), c.modes);
           EXPECT_EQ(Enabled(p, Other::kHomeModeCombo), c.enabled);
           Press(p, Other::kSaveButton);
           EXPECT_EQ(g_nHomeType[0], c.model == 0 ? -1 : 1);
           Press(p, Other::kNextButton);
         }},
    });
    // One card: the signal set-up goes to axes 1-4 only.
    EXPECT_EQ(CallsOf(TakeLogOf(c.model), "set_alm_logic").size(), 4u);
  }
}

}  // namespace
