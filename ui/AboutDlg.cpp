// The About box.
#include "ui/AboutDlg.h"

#include <cstdio>

#include "core/CardDispatcher.h"
#include "core/MotionState.h"
#include "core/SysParam.h"
#include "platform/classlib/DialogResource.h"

using namespace classlib;

namespace {

// Builds the text of the About box and the dialog that shows it. AboutText combines the card and
// axis counts and the controller number, read from globals, with versions asked of
// g_CardDispatcher. The constructor registers the template, so it is in place before the box
// opens, and OnInitDialog then fills the text if the caller wanted it.
std::string Format(const char* format, int a, int b, int c = 0) {
  char line[256];
  std::snprintf(line, sizeof line, format, a, b, c);
  return line;
}

const char* ModelName(int ctrler) {
  switch (ctrler) {
    case 0: return "ZRV31";
    case 1: return "ZRV32";
    case 2: return "ZRV4410";
    default: return "";
  }
}

}  // namespace

std::string AboutText(int langVer) {
  const bool chinese = langVer == 1;
  int cards = g_nCardCount, axes = g_nAxisCount;
  // If either count is missing both are shown as 0: two cards with no axes read as 0 cards, 0
  // axes.
  if (cards <= 0 || axes <= 0) cards = axes = 0;
  int major = 0, minor = 0, release = 0, type = 0;
  // This format uses two numbers; the default third one is passed as well and ignored by snprintf.
  std::string text = Format(chinese ? "计算机内共有 %d 张卡, %d 根轴\n" : "There are %d Card(s), %d Axes in computer\n",
                            cards, axes);
  char model[128];
  // Format takes only whole numbers, so the line with the model name is built separately, cut at
  // 127 characters if need be.
  std::snprintf(model, sizeof model, chinese ? "板卡类型\t     ：%s\n" : "Card Version\t   ：%s\n",
                ModelName(g_nCtrler));
  text += model;
  g_CardDispatcher.get_lib_ver(&major, &minor, &release);
  text += Format(chinese ? "函数库版本号     ：%d.%d.%d\n" : "Function Version   ：%d.%d.%d\n", major, minor, release);
  // Cleared before the next query, so that a call which sets nothing shows 0.0.0 and not the
  // previous version.
  major = minor = release = 0;
  g_CardDispatcher.get_sys_ver(&major, &minor, &release);
  text += Format(chinese ? "驱动程序版本号   ：%d.%d.%d\n" : "Driver Version      ：%d.%d.%d\n", major, minor, release);
  major = minor = release = 0;
  g_CardDispatcher.get_card_ver(1, &type, &major, &minor, &release);
  text += Format(chinese ? "硬件版本号       ：%d.%d.%d\n" : "Hardware Version   ：%d.%d.%d\n", major, minor, release);
  return text;
}

void RegisterAboutTemplate() {
  if (FindDialogTemplate(IDD_ABOUTBOX)) return;
  DialogTemplate t;
  t.caption = "About Vexo";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.rect = Dlu(0, 0, 235, 110);
  t.items = {
      LText("", IDC_ABOUT_TEXT, Dlu(10, 10, 215, 70)),
      DefPushButton("OK", IDOK, Dlu(178, 88, 50, 14)),
  };
  RegisterDialogTemplate(IDD_ABOUTBOX, std::move(t));
}

CAboutDlg::CAboutDlg(bool withText) : CDialog(IDD_ABOUTBOX), m_bWithText(withText) { RegisterAboutTemplate(); }

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_bWithText) SetDlgItemText(IDC_ABOUT_TEXT, AboutText(g_nLangVer).c_str());
  return TRUE;
}
