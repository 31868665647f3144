// Commands of the class library: menu items, tool-bar buttons and accelerators send a command id
// to the frame, which offers it along a route of command targets (the active view, its document,
// the frame, the application) until one has a handler. The same route answers the update
// question "is this command enabled, checked, what is its text" through a CCmdUI, asked for tool
// bars in the idle pass and for menu items when their popup opens.
//
// Handlers are bound at run time, in the constructor of the class that owns them:
//   ON_COMMAND(32782, OnFileNewProgram);
//   ON_UPDATE_COMMAND_UI(32771, OnUpdateViewControlBar);
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/classlib/WinUser.h"

class CMenu;
class CWnd;

// Stock commands of the class library.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_FILE_MRU_FILE4 = 0xE113;
inline constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
// Status-bar indicator panes.
inline constexpr UINT ID_INDICATOR_EXT = 0xE700;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
// Child ids of the frame's own bars (the same values as the commands that show and hide them).
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

// The two questions a command target is asked.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// The user-interface item of one command (a menu item, a tool-bar button, a status pane), as an
// update handler sees it. The item's owner derives from it to apply the answers.
class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  UINT m_nID = 0;
  UINT m_nIndex = 0;          // the item's place in its menu or bar
  CMenu* m_pMenu = nullptr;   // the menu holding a menu item, else null
  CWnd* m_pOther = nullptr;   // the bar holding a bar item, else null
  BOOL m_bEnableChanged = FALSE;  // an update handler called Enable

  virtual void Enable(BOOL on = TRUE) { m_bEnableChanged = TRUE; m_bEnabled = on; }
  virtual void SetCheck(int check = 1) { m_nCheck = check; }
  virtual void SetText(LPCTSTR text) { m_text = text ? text : ""; m_bTextSet = TRUE; }

  // What the handlers said (for the item's owner).
  BOOL m_bEnabled = TRUE;
  int m_nCheck = -1;  // -1: not set
  BOOL m_bTextSet = FALSE;
  std::string m_text;
};

// Something that handles commands: its own bound handlers, then whatever it routes on to.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;

  // Offers the command (CN_COMMAND) or its update (CN_UPDATE_COMMAND_UI, with ui) to this target
  // and those it routes to; TRUE when a handler took it. With probe set, a command is only looked
  // up, not run.
  virtual BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui, BOOL probe = FALSE);

  void BindCommand(UINT id, std::function<void()> handler) { m_commands[{id, id}] = std::move(handler); }
  // A handler for a range of ids; it is given the id.
  void BindCommandRange(UINT first, UINT last, std::function<void(UINT)> handler) {
    m_ranges[{first, last}] = std::move(handler);
  }
  void BindUpdateCommandUI(UINT id, std::function<void(CCmdUI*)> handler) { m_updates[id] = std::move(handler); }
  void BindUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler) {
    m_updateRanges[{first, last}] = std::move(handler);
  }

 protected:
  // This target's own handlers only.
  BOOL HandleOwnCommand(UINT id, int code, CCmdUI* ui, BOOL probe);

 private:
  std::map<std::pair<UINT, UINT>, std::function<void()>> m_commands;
  std::map<std::pair<UINT, UINT>, std::function<void(UINT)>> m_ranges;
  std::map<UINT, std::function<void(CCmdUI*)>> m_updates;
  std::map<std::pair<UINT, UINT>, std::function<void(CCmdUI*)>> m_updateRanges;
};

// Binding in the owner's constructor, in the style of a message map.
#define ON_COMMAND(id, member) this->BindCommand((id), [this] { this->member(); })
#define ON_COMMAND_RANGE(first, last, member) \
  this->BindCommandRange((first), (last), [this](UINT commandId) { this->member(commandId); })
#define ON_UPDATE_COMMAND_UI(id, member) this->BindUpdateCommandUI((id), [this](CCmdUI* cmdUI) { this->member(cmdUI); })
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, member) \
  this->BindUpdateCommandUIRange((first), (last), [this](CCmdUI* cmdUI) { this->member(cmdUI); })
