// The About box: template 100 with one text (1225) telling the cards and axes found, the card
// model and the versions of the card library, the driver and the first card's hardware.
#pragma once

#include <string>

#include "platform/classlib/Dialog.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr int IDC_ABOUT_TEXT = 1225;

// The text of the box in language (1 Chinese, any other value English), asked of the cards now.
std::string AboutText(int langVer);

class CAboutDlg : public CDialog {
 public:
  // withText: the frame's box fills the text; the application's plain box leaves it empty.
  explicit CAboutDlg(bool withText = false);
  BOOL OnInitDialog() override;

 private:
  bool m_bWithText;
};

// Registers template 100 (repeated calls change nothing).
void RegisterAboutTemplate();
