// Command targets: looking up and running bound command and update handlers.
#include "platform/classlib/CmdTarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, CCmdUI* ui, BOOL probe) { return HandleOwnCommand(id, code, ui, probe); }

BOOL CCmdTarget::HandleOwnCommand(UINT id, int code, CCmdUI* ui, BOOL probe) {
  if (code == CN_UPDATE_COMMAND_UI) {
    if (!ui) return FALSE;
    if (auto it = m_updates.find(id); it != m_updates.end()) {
      auto handler = it->second;  // the handler may rebind
      handler(ui);
      return TRUE;
    }
    for (auto& [range, handler] : m_updateRanges) {
      if (id < range.first || id > range.second) continue;
      auto copy = handler;
      copy(ui);
      return TRUE;
    }
    return FALSE;
  }
  if (code != CN_COMMAND) return FALSE;
  if (auto it = m_commands.find({id, id}); it != m_commands.end()) {
    if (!probe) {
      auto handler = it->second;
      handler();
    }
    return TRUE;
  }
  for (auto& [range, handler] : m_ranges) {
    if (id < range.first || id > range.second) continue;
    if (!probe) {
      auto copy = handler;
      copy(id);
    }
    return TRUE;
  }
  return FALSE;
}
