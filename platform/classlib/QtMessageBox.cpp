// The message box of platform/win32, shown as a dialog of the class library itself, so that it
// looks as every other window of the program does (the same face colour, font, buttons and
// frame), with its button texts in the program's language. It is shown on the GUI thread
// whichever thread raised it: a box from another thread is handed to the GUI thread and its
// thread waits there for the answer.
#include <QApplication>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/classlib/Button.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/Static.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WindowObject.h"
#include "platform/win32/MessageBox.h"

namespace {

// The box's template is made anew for each box under this id (GUI thread only; a box reads it
// only while it is being created).
constexpr UINT kBoxTemplate = 0xFF01;
constexpr UINT kTextId = 0xFFFF;

// Its measures, in pixels.
constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kMaxTextWidth = 420;
constexpr int kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6;

// The box: its icon is painted, its text and buttons are the standard controls.
class MessageBoxDialog : public CDialog {
 public:
  MessageBoxDialog(CWnd* owner, UINT type) : CDialog(kBoxTemplate, owner), m_type(type) {}

  // Makes the template: the text beside the icon, the buttons centred below; placed at the
  // middle of the owner's window or of the screen.
  static void MakeTemplate(HWND owner, const std::string& text, const std::string& title, UINT type) {
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
    CRect textRect(0, 0, kMaxTextWidth, 0);
    measure.DrawText(text.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT);
    const bool icon = (type & MB_ICONMASK) != 0;
    const int textLeft = kMargin + (icon ? kIcon + kMargin : 0);
    const int textHeight = std::max<int>(textRect.Height(), 1);
    const int bodyHeight = icon ? std::max(kIcon, textHeight) : textHeight;
    const int textTop = kMargin + (bodyHeight - textHeight) / 2;
    int ids[3] = {0, 0, 0};
    const int count = win32::ButtonsOf(type, ids);
    const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    const int width = std::max({textLeft + static_cast<int>(textRect.Width()) + kMargin, rowWidth + 2 * kMargin, 180});
    const int rowTop = kMargin + bodyHeight + 16;
    const int height = rowTop + kButtonHeight + kMargin;

    QRect around = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                    : QRect(0, 0, 1024, 768);
    if (classlib::IsLiveWindow(owner)) around = owner->widget->window()->geometry();
    const int left = around.x() + (around.width() - width) / 2, top = around.y() + (around.height() - height) / 2;

    DialogTemplate t;
    t.caption = title;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.rect = RECT{left, top, left + width, top + height};
    DialogItemTemplate label;
    label.className = "Static";
    label.text = text;
    label.id = kTextId;
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    label.rect = RECT{textLeft, textTop, textLeft + static_cast<int>(textRect.Width()) + 1, textTop + textHeight};
    t.items.push_back(label);
    const int defaultId = win32::DefaultButton(type);
    int x = (width - rowWidth) / 2;
    for (int i = 0; i < count; ++i, x += kButtonWidth + kButtonGap) {
      DialogItemTemplate button;
      button.className = "Button";
      button.text = win32::ButtonText(ids[i]);
      button.id = static_cast<UINT>(ids[i]);
      button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (ids[i] == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                     (i == 0 ? WS_GROUP : 0);
      button.rect = RECT{x, rowTop, x + kButtonWidth, rowTop + kButtonHeight};
      t.items.push_back(button);
    }
    RegisterDialogTemplate(kBoxTemplate, std::move(t));
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The default button has the focus, so that Return and Space answer with it.
    if (CWnd* button = GetDlgItem(win32::DefaultButton(m_type))) button->SetFocus();
    return FALSE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDYES || LOWORD(wParam) == IDNO)) {
      EndDialog(LOWORD(wParam));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

  // Esc and the window's close: Cancel where the box has it, else its default answer.
  void OnCancel() override {
    int ids[3] = {0, 0, 0};
    const int count = win32::ButtonsOf(m_type, ids);
    EndDialog(std::find(ids, ids + count, IDCANCEL) != ids + count ? IDCANCEL : win32::DefaultButton(m_type));
  }

  void OnPaint() override {
    Default();  // the face
    if (!(m_type & MB_ICONMASK) || !IsWindow(m_hWnd)) return;
    CDC dc(&m_hWnd->surface);
    PaintIcon(dc, CRect(kMargin, kMargin, kMargin + kIcon, kMargin + kIcon), m_type & MB_ICONMASK);
  }

 private:
  // The box's picture: a red disc with a white cross (error), a yellow triangle with "!"
  // (warning), a white disc with a blue "?" (question) or "i" (information).
  static void PaintIcon(CDC& dc, const CRect& r, UINT icon) {
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    CPen outline(PS_SOLID, 1, icon == MB_ICONERROR ? RGB(128, 0, 0) : black);
    CBrush fill(icon == MB_ICONERROR ? RGB(255, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(255, 255, 0) : white);
    CPen* oldPen = dc.SelectObject(&outline);
    CBrush* oldBrush = dc.SelectObject(&fill);
    if (icon == MB_ICONEXCLAMATION) {
      const POINT corners[] = {{r.left + 15, r.top + 1}, {r.right - 1, r.bottom - 3}, {r.left + 1, r.bottom - 3}};
      dc.Polygon(corners, 3);
    } else {
      dc.Ellipse(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
    if (icon == MB_ICONERROR) {
      // The cross: two strokes three pixels wide through the middle.
      for (int i = 9; i <= 21; ++i)
        for (int w = -1; w <= 1; ++w) {
          dc.SetPixel(r.left + i + w, r.top + i, white);
          dc.SetPixel(r.left + 30 - i + w, r.top + i, white);
        }
    } else {
      QFont mark(QStringLiteral("DejaVu Serif"));
      mark.setPixelSize(icon == MB_ICONEXCLAMATION ? 20 : 22);
      mark.setBold(true);
      mark.setStyleStrategy(QFont::NoAntialias);
      CFont font;
      font.CreateFontIndirect(mark);
      CFont* oldFont = dc.SelectObject(&font);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(icon == MB_ICONEXCLAMATION ? black : RGB(0, 0, 255));
      CRect area = r;
      if (icon == MB_ICONEXCLAMATION) area.top += 6;
      dc.DrawText(icon == MB_ICONEXCLAMATION ? "!" : icon == MB_ICONQUESTION ? "?" : "i", -1, &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      dc.SelectObject(oldFont);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }

  UINT m_type;
};

// GUI thread.
int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  std::string title = caption;
  if (title.empty()) {
    CWinApp* app = AfxGetApp();
    title = app && app->m_pszAppName ? app->m_pszAppName : QCoreApplication::applicationName().toStdString();
  }
  MessageBoxDialog::MakeTemplate(owner, text, title, type);
  MessageBoxDialog box(classlib::IsLiveWindow(owner) ? CWnd::FromHandle(owner) : nullptr, type);
  const int answer = box.DoModal();
  // Not shown, or ended by the program's quit: its default answer.
  return answer == -1 ? win32::DefaultButton(type) : answer;
}

// A box raised on another thread, waiting for the GUI thread.
struct CrossThreadBox {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  bool answered = false;
  int answer = 0;
};

// Protects the fields below.
std::mutex g_boxLock;
std::condition_variable g_boxAnswered;
std::deque<std::shared_ptr<CrossThreadBox>> g_waitingBoxes;

// GUI thread: shows the boxes of other threads in the order they came, one at a time.
void ShowWaitingBoxes() {
  for (;;) {
    std::shared_ptr<CrossThreadBox> box;
    HWND owner = nullptr;
    std::string text, caption;
    UINT type = 0;
    {
      std::lock_guard<std::mutex> lock(g_boxLock);
      if (g_waitingBoxes.empty()) return;
      box = g_waitingBoxes.front();
      g_waitingBoxes.pop_front();
      owner = box->owner;
      text = box->text;
      caption = box->caption;
      type = box->type;
    }
    const int answer = ShowBox(owner, text, caption, type);
    {
      std::lock_guard<std::mutex> lock(g_boxLock);
      box->answer = answer;
      box->answered = true;
    }
    g_boxAnswered.notify_all();
  }
}

}  // namespace

namespace classlib {

void InstallQtMessageBox() {
  win32::SetMessageBoxHandler([](HWND owner, const std::string& text, const std::string& caption, UINT type) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return win32::DefaultButton(type);
    if (QThread::currentThread() == app->thread()) return ShowBox(owner, text, caption, type);
    // Handed over through a slot of our own under a lock, so the hand-over is visible as such;
    // the wake-up itself carries nothing.
    auto box = std::make_shared<CrossThreadBox>();
    box->owner = owner;
    box->text = text;
    box->caption = caption;
    box->type = type;
    {
      std::lock_guard<std::mutex> lock(g_boxLock);
      g_waitingBoxes.push_back(box);
    }
    QMetaObject::invokeMethod(app, [] { ShowWaitingBoxes(); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(g_boxLock);
    g_boxAnswered.wait(lock, [&] { return box->answered; });
    return box->answer;
  });
}

}  // namespace classlib
