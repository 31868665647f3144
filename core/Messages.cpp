// The texts of the numbered messages, in English and Chinese.
#include "core/Messages.h"

#include "core/SysParam.h"
#include "core/TickMessageBox.h"
#include "platform/win32/MessageBox.h"

namespace {

// Looks up the numbered messages and the save question as English and Chinese pairs, then shows
// them. ShowErrorMsg gets its text through ErrorMsgText, ConfirmSave straight from its own pair,
// and both leave the choice of language to InLanguage. A null text stands for an unknown number or
// language, and then no box appears.
struct MessageTexts {
  const char* english;
  const char* chinese;
};

// The message number is the index, so the rows must keep the order of the kErr constants: row 8 is
// kErrOriginSignal. A constant added without its row would leave null texts at the end, and that
// message would silently not appear.
const MessageTexts kErrorTexts[kErrMessageCount] = {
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
    {"Error:The motion is running,so it can't start a new motion!",
     "错误：当前有运动正在进行，不能启动新运动!"},
    {"Error:The motion is running,so you can't operate the data!",
     "错误：当前运动正在进行，不允许数据操作!"},
    {"Error:The motion is outside!", "错误：运动超出范围"},
    {"Error:The motion is running,so the data can't be cleared!",
     "错误：当前有运动进行，不允许数据清零!"},
};

const MessageTexts kConfirmSaveText = {"Are you sure to save it?", "您确定保存修改后的参数?"};

const char* InLanguage(const MessageTexts& texts, int language) {
  if (language == 0) return texts.english;
  if (language == 1) return texts.chinese;
  return nullptr;
}

}  // namespace

const char* ErrorMsgText(int n, int language) {
  if (n < 0 || n >= kErrMessageCount) return nullptr;
  return InLanguage(kErrorTexts[n], language);
}

void ShowErrorMsg(int n) {
  const char* text = ErrorMsgText(n, g_nLangVer);
  if (text != nullptr) MotionMessageBox(text, MB_OK);
}

int ConfirmSave() {
  const char* text = InLanguage(kConfirmSaveText, g_nLangVer);
  // 0 is neither IDOK nor IDCANCEL; a caller has to compare with IDOK, since IDCANCEL is nonzero
  // too.
  if (text == nullptr) return 0;
  return MessageBox(nullptr, text, nullptr, MB_OKCANCEL);
}
