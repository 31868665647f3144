// The pieces the display and single-move pages share.
#include "ui/PageCommon.h"

#include <QImage>
#include <cstdio>

#include "core/MotionState.h"
#include "core/MotionTimer.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/DialogResource.h"
#include "platform/classlib/Gdi.h"
#include "resources/Resource.h"

int g_nActivePage = ACTIVE_PAGE_PROGRAM;

HBITMAP LoadPageLogo(int langVer) {
  const char* file = nullptr;
  if (langVer == 0) file = "Picture/LOGO-ENG.bmp";
  else if (langVer == 1) file = "Picture/LOGO-CHS.bmp";
  else return nullptr;
  QImage image;
  if (image.load(QString::fromUtf8(file)) && !image.isNull()) {
    // The bitmap below is 32 bits per pixel, so the image is brought to the same depth before it
    // becomes the bitmap's pixels.
    image = image.convertToFormat(QImage::Format_RGB32);
    HBITMAP bitmap = CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
    if (bitmap) {
      bitmap->image = image;
      return bitmap;
    }
  }
  // Reached when the file doesn't load and also when no bitmap could be made for it.
  return LoadBitmap(IDB_PAGE_LOGO);
}

void ShowAxisValues(CWnd& page) {
  int first = 0;
  // The group is read once, so all four rows belong to one group even if it changes meanwhile.
  switch (g_nAxisGroup.load()) {
    case 1: first = 1; break;
    case 2: first = 5; break;
    default: return;
  }
  char text[64];
  for (int k = 0; k < 4; ++k) {
    // a is the axis number from 1, which indexes the two equivalent arrays; the others count from
    // 0. Group 2 with k 0 gives axis 5: g_PulseEquiv[5], but g_nUnit[4].
    const int a = first + k;
    const int unit = g_nUnit[a - 1];
    std::snprintf(text, sizeof text, "%.2f", FromPulse(unit, g_PulseEquiv[a], g_AxisSpeed[a - 1]));
    page.SetDlgItemText(IDC_SPEED_1 + k, text);
    std::snprintf(text, sizeof text, "%.2f", FromPulse(unit, g_PulseEquiv[a], g_AxisPos[a - 1]));
    page.SetDlgItemText(IDC_POSITION_1 + k, text);
    const std::int32_t count = g_AxisEnc[a - 1];
    const int freq = g_nEncFreq[a - 1];
    // The division is done in double to keep the fraction: a count of 10 with a multiplication of
    // 4 gives 2.5, not 2.
    double feedback = 0.0;
    // A multiplication of 0 (a damaged parameter file) would divide by zero: such an axis shows 0.
    if (count != 0 && freq != 0) feedback = FromPulse(unit, g_EncEquiv[a], static_cast<double>(count) / freq);
    std::snprintf(text, sizeof text, "%.2f", feedback);
    page.SetDlgItemText(IDC_FEEDBACK_1 + k, text);
  }
}

void FillAxisCombo(CWnd& page, int comboId) {
  static const char* const kEnglish[8] = {"X Axis", "Y Axis", "Z Axis", "T Axis",
                                          "A Axis", "B Axis", "C Axis", "D Axis"};
  static const char* const kChinese[8] = {"X轴", "Y轴", "Z轴", "T轴", "A轴", "B轴", "C轴", "D轴"};
  const int count = g_nCardCount == 1 ? 4 : 8;
  const char* const* names = g_nLangVer == 1 ? kChinese : kEnglish;
  // Emptied first so that a refill doesn't double the items. Item i is then axis i + 1.
  page.SendDlgItemMessage(comboId, CB_RESETCONTENT);
  for (int i = 0; i < count; ++i)
    page.SendDlgItemMessage(comboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
}

bool IsReturnKeyDown(const MSG* msg) {
  return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
}

// The edit ids run on in fours: the feedback of the third axis (g 2, k 2) is 1104 + 8 + 2 = 1114.
// They match the ids ShowAxisValues writes only while the three id ranges follow each other
// without a gap.
void AddAxisDisplayItems(std::vector<DialogItemTemplate>& items, int x, int y, bool stacked) {
  using classlib::Dlu;
  static const char* const kGroupTexts[3] = {"Current Speed", "Current Position", "Feedback"};
  for (int g = 0; g < 3; ++g) {
    // The third group starts 248 units right of x, or 132 below y when stacked.
    const int gx = stacked ? x : x + (kAxisGroupWidth + 4) * g;
    const int gy = stacked ? y + (kAxisGroupHeight + 2) * g : y;
    items.push_back(classlib::GroupBox(kGroupTexts[g], 1301 + g, Dlu(gx, gy, kAxisGroupWidth, kAxisGroupHeight)));
    for (int k = 0; k < 4; ++k) {
      const int ky = gy + 10 + 12 * k;
      // The edits hold "%.2f" of a polled value; the unit label beside holds "mm/s" and the like.
      items.push_back(classlib::EditText(IDC_SPEED_1 + 4 * g + k, Dlu(gx + 14, ky, 72, 11), ES_READONLY));
      items.push_back(classlib::LText("", IDC_SPEED_UNIT_1 + 4 * g + k, Dlu(gx + 89, ky + 1, 28, 10)));
      if (g == 0) {
        const char letter[2] = {"XYZT"[k], 0};
        items.push_back(classlib::LText(letter, IDC_AXIS_LETTER_1 + k, Dlu(gx + 5, ky + 1, 8, 10)));
      }
    }
  }
}
