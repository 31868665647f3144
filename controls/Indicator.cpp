// The three-state signal lamp.
#include "controls/Indicator.h"

#include <cstdint>
#include <cstdlib>

namespace {

// A resource name as the resource loader takes it: an integer resource (a pointer value below
// 0x10000) or "#" followed by the decimal id. 0 for any other name.
UINT ResourceId(LPCTSTR name) {
  auto value = reinterpret_cast<std::uintptr_t>(name);
  // This test must come before name[0] is read, because an integer resource is not a readable
  // address.
  if (value < 0x10000u) return static_cast<UINT>(value);
  if (name[0] != '#' || name[1] < '0' || name[1] > '9') return 0;
  char* end = nullptr;
  unsigned long id = std::strtoul(name + 1, &end, 10);
  // "#130" gives 130, while "#12a", "#0" and "#70000" give 0; an overflowing number comes back as
  // ULONG_MAX and fails the range test.
  return *end == '\0' && id > 0 && id < 0x10000u ? static_cast<UINT>(id) : 0;
}

LPCTSTR IntResource(UINT id) { return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(id)); }

}  // namespace

CIndicator::~CIndicator() {
  m_bmpState0.DeleteObject();
  m_bmpState1.DeleteObject();
  m_bmpState2.DeleteObject();
}

BOOL CIndicator::LoadBitmaps(UINT state0, UINT state1, UINT state2) {
  return LoadBitmaps(IntResource(state0), IntResource(state1), IntResource(state2));
}

BOOL CIndicator::LoadBitmaps(LPCTSTR state0, LPCTSTR state1, LPCTSTR state2) {
  CBitmap* lamps[3] = {&m_bmpState0, &m_bmpState1, &m_bmpState2};
  LPCTSTR names[3] = {state0, state1, state2};
  // Old lamps go first, so after a failure the lamps before the bad name are loaded and the rest
  // are empty.
  for (CBitmap* lamp : lamps) lamp->DeleteObject();
  for (int i = 0; i < 3; ++i) {
    // A null name, or id 0 through the other overload, leaves that lamp without a bitmap and is
    // not an error.
    if (!names[i]) continue;
    UINT id = ResourceId(names[i]);
    if (!id || !lamps[i]->LoadBitmap(id)) return FALSE;
  }
  return TRUE;
}

// Returns the button's check state, not the previous lamp state. A value outside 0 to 2 is stored
// but selects no lamp.
int CIndicator::SetState(int state) {
  int check = static_cast<int>(SendMessage(BM_GETCHECK));
  // Stored before the calls below, since they can trigger a repaint and DrawItem picks the lamp
  // from it.
  m_nState = state;
  if (state == 0 || state == 1) {
    EnableWindow(TRUE);
    SendMessage(BM_SETSTATE, state != 0);
  } else if (state == 2) {
    EnableWindow(FALSE);
  }
  return check;
}

void CIndicator::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  int saved = dc->SaveDC();
  CRect item(dis->rcItem);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(COLOR_WINDOWFRAME));

  CBitmap* lamp = m_nState == 0 ? &m_bmpState0 : m_nState == 1 ? &m_bmpState1 : m_nState == 2 ? &m_bmpState2 : nullptr;
  if (lamp && lamp->GetSafeHandle()) {
    BITMAP info{};
    BOOL drawn = lamp->GetBitmap(&info) != 0;
    if (drawn) {
      CBitmap* old = memory.SelectObject(lamp);
      drawn = dc->BitBlt(0, 0, item.Width(), item.Height(), &memory, 0, 0, SRCCOPY);
      // A bitmap still selected into a DC cannot be deleted, so the lamp is released here.
      memory.SelectObject(old);
    }
    if (!drawn) {
      memory.DeleteDC();
      dc->RestoreDC(saved);
      return;
    }
  }

  CString caption = GetWindowText();
  if (!caption.IsEmpty()) {
    if (m_nState == 2) {
      // The highlight copy sits one pixel down and right; the shadow-coloured caption drawn over
      // it gives an etched, disabled look.
      CRect raised = item;
      raised.OffsetRect(1, 1);
      dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
      dc->DrawText(caption, &raised, DT_CENTER);
      dc->SetTextColor(GetSysColor(COLOR_3DSHADOW));
    }
    dc->DrawText(caption, &item, DT_CENTER);
  }
  memory.DeleteDC();
  dc->RestoreDC(saved);
}
