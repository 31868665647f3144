// The "Edit" window class of the stand-in class library and its CEdit object. The text is kept
// as UTF-8 in the window; the selection and the caret are byte offsets on character boundaries.
#include "platform/classlib/Edit.h"

#include <QString>
#include <algorithm>

#include "platform/classlib/ControlItems.h"

namespace {

// The state of one Edit window beside its text, which stays in h->text. anchor and caret can stand
// in either order, so code that needs a range reads it through SelStart and SelEnd. Both are byte
// offsets into the text and must be reset or moved whenever the text changes, as Replace and
// WM_SETTEXT do.
struct EditData : ControlData {
  size_t anchor = 0;  // where the selection started
  size_t caret = 0;   // the other end of the selection, where typing goes
  size_t limit = 0;   // most bytes that typing may give; 0: none
  bool modified = false;
  int scrollX = 0;    // pixels of text scrolled out on the left
};

// The state is made on first use, so no message has to come before the others. The cast relies on
// an Edit window's control holding nothing but EditData.
EditData& Data(HWND h) {
  if (!h->control) h->control = std::make_unique<EditData>();
  return static_cast<EditData&>(*h->control);
}

// The later bytes of a UTF-8 character have the top bits 10: 0xA9 & 0xC0 is 0x80, so it continues,
// while the lead byte 0xC3 gives 0xC0.
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Goes back one byte, then on to the lead byte: in "é" (C3 A9) offset 2 gives 0, not 1.
size_t PrevBoundary(const std::string& s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && Continuation(static_cast<unsigned char>(s[at]))) --at;
  return at;
}

// At the end it returns the size again, so a loop over it needs a stop of its own (see OffsetAt).
size_t NextBoundary(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && Continuation(static_cast<unsigned char>(s[at]))) ++at;
  return at;
}

// Rounds an offset from outside down to a character boundary: in "aé" (3 bytes) 2 becomes 1 and 9
// becomes 3. The size counts as a boundary, so no byte is read there.
size_t Snap(const std::string& s, size_t at) {
  at = std::min(at, s.size());
  while (at > 0 && at < s.size() && Continuation(static_cast<unsigned char>(s[at]))) --at;
  return at;
}

size_t SelStart(const EditData& d) { return std::min(d.anchor, d.caret); }
size_t SelEnd(const EditData& d) { return std::max(d.anchor, d.caret); }

// The flag is set before the parent hears of the change, so its EN_CHANGE handler already reads
// the text as modified.
void Changed(HWND h) {
  Data(h).modified = true;
  h->widget->update();
  classlib::NotifyParent(h, EN_CHANGE);
}

// Puts text in place of the selection; the caret goes behind it.
void Replace(HWND h, const std::string& text) {
  EditData& d = Data(h);
  // Both ends are taken before the text changes. With "abcd", 1 to 3 selected and "X" put in, the
  // text becomes "aXd" and the caret 2.
  size_t start = SelStart(d), end = SelEnd(d);
  h->text.replace(start, end - start, text);
  d.anchor = d.caret = start + text.size();
  // Comes last, so that the parent's handler finds the new text and caret in place.
  Changed(h);
}

std::string Utf8(char32_t c) { return QString::fromUcs4(&c, 1).toUtf8().toStdString(); }

// Handles one typed character. The read-only, digit and length checks stand here and not in
// Replace, so they bind typing but not text that the program puts in.
void Type(HWND h, char32_t c) {
  EditData& d = Data(h);
  if (h->style & ES_READONLY) return;
  if (c == 0x08) {  // backspace
    // With nothing selected, the character before the caret becomes the selection and Replace
    // removes it. At the start of the text the selection stays empty, and no EN_CHANGE is sent.
    if (SelStart(d) == SelEnd(d)) d.anchor = PrevBoundary(h->text, d.caret);
    if (SelStart(d) != SelEnd(d)) Replace(h, "");
    return;
  }
  // Other control characters, such as Tab (0x09) and Enter (0x0D), never enter the text.
  if (c < 0x20 || c == 0x7F) return;
  if ((h->style & ES_NUMBER) && (c < '0' || c > '9')) return;
  std::string add = Utf8(c);
  // The selected bytes leave as the new ones come. With a limit of 5 and "abcde", typing "é" over
  // two selected bytes gives 5 - 2 + 2 = 5 and fits; with no selection it gives 7 and is refused.
  size_t after = h->text.size() - (SelEnd(d) - SelStart(d)) + add.size();
  if (d.limit && after > d.limit) {
    classlib::NotifyParent(h, EN_MAXTEXT);
    return;
  }
  Replace(h, add);
}

// The caller owns the result, and scratch must outlive it. The font is chosen as in Paint, so that
// measured offsets match the drawn text.
CDC* Measure(HWND h, QImage& scratch) {
  auto* dc = new CDC(&scratch);
  dc->SelectObject(static_cast<HGDIOBJ>(h->font ? h->font : GetStockObject(DEFAULT_GUI_FONT)));
  return dc;
}

// bytes must end on a character boundary, or the measured text would end in half a character.
int TextWidth(CDC& dc, const std::string& s, size_t bytes) {
  return bytes == 0 ? 0 : static_cast<int>(dc.GetTextExtent(s.c_str(), static_cast<int>(bytes)).cx);
}

// The character boundary nearest to x pixels into the box.
size_t OffsetAt(HWND h, int x) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  std::unique_ptr<CDC> dc(Measure(h, scratch));
  const std::string& s = h->text;
  // Undoes the 3 pixel margin and the scrolling that Paint applies to left-aligned text: x 20 with
  // scrollX 40 gives 57.
  int target = x - 3 + Data(h).scrollX;
  // Offset 0 is the first candidate, so a click left of the text lands there. The strict
  // comparison below keeps the earlier boundary on a tie.
  size_t best = 0;
  int bestDistance = std::abs(target);
  // For an empty text NextBoundary gives 0, and the loop ends at once.
  for (size_t at = NextBoundary(s, 0); at <= s.size() && at > 0; at = NextBoundary(s, at)) {
    int distance = std::abs(TextWidth(*dc, s, at) - target);
    if (distance < bestDistance) {
      best = at;
      bestDistance = distance;
    }
    // NextBoundary would return the size again and again, so without this break the loop would not
    // end.
    if (at == s.size()) break;
  }
  return best;
}

void Paint(HWND h) {
  classlib::EnsureSurface(h);
  EditData& d = Data(h);
  CDC dc(&h->surface);
  dc.SelectObject(static_cast<HGDIOBJ>(h->font ? h->font : GetStockObject(DEFAULT_GUI_FONT)));
  h->eraseNeeded = false;
  CRect r(0, 0, h->widget->width(), h->widget->height());
  bool disabled = (h->style & WS_DISABLED) != 0;
  bool readOnly = (h->style & ES_READONLY) != 0;
  bool focused = GetFocus() == h;
  dc.FillSolidRect(&r, GetSysColor(disabled || readOnly ? COLOR_BTNFACE : COLOR_WINDOW));
  if (h->style & WS_BORDER) {
    dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect inner = r;
    inner.DeflateRect(1, 1);
    dc.Draw3dRect(&inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  }
  const std::string& s = h->text;
  int width = TextWidth(dc, s, s.size());
  // 3 pixels stay free on each side: a box 100 wide leaves 94. The floor of 1 covers a box
  // narrower than its margins.
  int room = std::max(1, static_cast<int>(r.Width()) - 6);
  int left = 3;
  DWORD align = h->style & (ES_CENTER | ES_RIGHT);
  // Text that fits drops any scrolling left from a longer one, and only here does alignment count.
  // With room 94 and width 54, centred text starts at 23 and right-aligned text at 43.
  if (width <= room) {
    d.scrollX = 0;
    if (align == ES_CENTER) left += (room - width) / 2;
    else if (align == ES_RIGHT) left += room - width;
  } else {
    // Keep the caret in view.
    int caretX = TextWidth(dc, s, d.caret);
    // Scrolls just as far as needed: with room 94, a caret at 150 moves scrollX from 0 to 56.
    if (caretX - d.scrollX > room) d.scrollX = caretX - room;
    if (caretX < d.scrollX) d.scrollX = caretX;
    // Pulls the scrolling back when the text became shorter. width is greater than room in this
    // branch, so the bounds are in order.
    d.scrollX = std::clamp(d.scrollX, 0, width - room);
  }
  int x0 = left - d.scrollX;
  int lineH = classlib::LineHeight(h);
  int top = (static_cast<int>(r.Height()) - lineH) / 2;
  // The band is drawn before the text, or it would cover the letters.
  if (focused && SelStart(d) != SelEnd(d)) {
    int a = x0 + TextWidth(dc, s, SelStart(d)), b = x0 + TextWidth(dc, s, SelEnd(d));
    dc.FillSolidRect(a, top, b - a, lineH, GetSysColor(COLOR_HIGHLIGHT));
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  CRect text(x0, 0, x0 + width + 1, r.bottom);
  dc.DrawText(s.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (focused && SelStart(d) != SelEnd(d)) {
    // The selected part again, in the highlight text colour.
    int a = x0 + TextWidth(dc, s, SelStart(d));
    dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    std::string part = s.substr(SelStart(d), SelEnd(d) - SelStart(d));
    CRect sel(a, 0, a + TextWidth(dc, part, part.size()) + 1, r.bottom);
    dc.DrawText(part.c_str(), -1, &sel, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (focused && !readOnly && !disabled)
    dc.FillSolidRect(x0 + TextWidth(dc, s, d.caret), top, 1, lineH, GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace

namespace classlib {

LRESULT EditWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  EditData& d = Data(h);
  std::string& s = h->text;
  switch (message) {
    case WM_PAINT: Paint(h); return 0;
    // Paint fills the whole box itself, so there is nothing to erase beforehand.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETTEXT:
      s = lParam ? reinterpret_cast<const char*>(lParam) : "";
      d.anchor = d.caret = 0;
      // Changed sets the modified flag, so the flag must be cleared after it: the parent is told,
      // but a text set by the program counts as unmodified.
      Changed(h);
      d.modified = false;
      return TRUE;
    case WM_CHAR: Type(h, static_cast<char32_t>(wParam)); return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        // A selection collapses to its start on Left and to its end on Right; only without one
        // does the caret move by a character.
        case VK_LEFT: d.anchor = d.caret = SelStart(d) != SelEnd(d) ? SelStart(d) : PrevBoundary(s, d.caret); break;
        case VK_RIGHT: d.anchor = d.caret = SelStart(d) != SelEnd(d) ? SelEnd(d) : NextBoundary(s, d.caret); break;
        case VK_HOME: d.anchor = d.caret = 0; break;
        case VK_END: d.anchor = d.caret = s.size(); break;
        case VK_DELETE:
          if (h->style & ES_READONLY) return 0;
          // As with backspace, the next character becomes the selection; at the end of the text
          // nothing happens.
          if (SelStart(d) == SelEnd(d)) d.anchor = NextBoundary(s, d.caret);
          if (SelStart(d) != SelEnd(d)) Replace(h, "");
          return 0;
        default: return 0;
      }
      h->widget->update();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(h);
      // A focus handler may have destroyed the window, and d and s refer to its data.
      if (!IsWindow(h)) return 0;
      if (message == WM_LBUTTONDBLCLK) {
        d.anchor = 0;
        d.caret = s.size();
      } else {
        d.anchor = d.caret = OffsetAt(h, GET_X_LPARAM(lParam));
      }
      h->widget->update();
      return 0;
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) {
        // Only the caret follows the mouse. The anchor stays where the button went down, so a drag
        // selects in either direction.
        d.caret = OffsetAt(h, GET_X_LPARAM(lParam));
        h->widget->update();
      }
      return 0;
    case WM_SETFOCUS:
      h->widget->update();
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      h->widget->update();
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: h->widget->update(); return 0;
    case WM_GETDLGCODE:
      if ((h->style & ES_MULTILINE) && (h->style & ES_WANTRETURN)) return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
      return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case EM_SETSEL: {
      // Read as signed, because -1 arrives as a huge unsigned number.
      auto start = static_cast<std::intptr_t>(wParam);
      auto end = static_cast<std::intptr_t>(lParam);
      if (start < 0) {
        d.anchor = d.caret;  // no selection; the caret stays
      } else {
        d.anchor = Snap(s, static_cast<size_t>(start));
        d.caret = end < 0 ? s.size() : Snap(s, static_cast<size_t>(end));
      }
      h->widget->update();
      return 0;
    }
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(SelStart(d)), end = static_cast<DWORD>(SelEnd(d));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // Each half of the result holds 16 bits, so larger offsets are reported as 65535; the two
      // pointers receive the full values.
      return MAKELPARAM(static_cast<int>(std::min<DWORD>(start, 0xFFFF)), static_cast<int>(std::min<DWORD>(end, 0xFFFF)));
    }
    // Works on a read-only box and past the typing limit. A null text removes the selection, and
    // EN_CHANGE is sent even when nothing was selected.
    case EM_REPLACESEL: Replace(h, lParam ? reinterpret_cast<const char*>(lParam) : ""); return 0;
    case EM_SETREADONLY:
      if (wParam) h->style |= ES_READONLY;
      else h->style &= ~ES_READONLY;
      h->widget->update();
      return TRUE;
    // Text already longer than the new limit stays; the limit is tested at the next typed
    // character.
    case EM_LIMITTEXT: d.limit = static_cast<size_t>(wParam); return 0;
    case EM_GETMODIFY: return d.modified ? TRUE : FALSE;
    case EM_SETMODIFY: d.modified = wParam != 0; return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace classlib

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Edit", "", style, rect, parent, id);
}

// start is widened with its sign before it becomes a WPARAM, so that -1 still reads as negative in
// the window procedure. The third argument has no effect.
void CEdit::SetSel(int start, int end, BOOL) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(start)), end);
}

void CEdit::GetSel(int& start, int& end) const {
  DWORD a = 0, b = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  start = static_cast<int>(a);
  end = static_cast<int>(b);
}

void CEdit::ReplaceSel(LPCTSTR text) { ::SendMessage(m_hWnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, readOnly, 0)); }
void CEdit::SetLimitText(UINT limit) { ::SendMessage(m_hWnd, EM_LIMITTEXT, limit, 0); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL modified) { ::SendMessage(m_hWnd, EM_SETMODIFY, modified, 0); }
