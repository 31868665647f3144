// The owner-drawn image button.
#include "controls/ImageButton.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/Shell.h"

namespace {

// Draws a button itself from an icon or bitmap, a title and a set of colours, with hover, pressed,
// focused and disabled looks. PreSubclassWindow makes the control owner-drawn and remembers what
// it was; the setters store images, colours and options and ask for a repaint. Mouse, focus and
// activation handlers maintain m_bMouseOnButton, and OnClicked plays the click sound and then
// toggles the check, opens the menu or opens the link. DrawItem turns this state into pixels in a
// fixed order: background, border, image, text, focus rectangle. The button owns its images, and
// setting new ones frees the old set.
constexpr DWORD kTypeBits = 0x1F;  // the low five style bits hold a button's type

bool IsAutoHandle(const void* handle, UINT which) {
  // The marker is widened through a signed int, exactly as AutoHandle builds it, so the two also
  // match where pointers are 64 bits wide: 0xFFFFFFFF becomes all one bits on both sides.
  return reinterpret_cast<std::uintptr_t>(handle) == static_cast<std::uintptr_t>(static_cast<std::intptr_t>(static_cast<int>(which)));
}

template <typename T>
T* AutoHandle(UINT which) {
  // The result is a marker, not an object: it must not be dereferenced or destroyed. SetIcon and
  // SetBitmaps test for it before they use the handle.
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(static_cast<std::intptr_t>(static_cast<int>(which))));
}

// A copy of the pixels that are not the transparent colour, changed by f.
HBITMAP CopyBitmapPixels(HBITMAP source, COLORREF transparent, QRgb (*f)(QRgb)) {
  if (!source) return nullptr;
  const QImage& in = source->image;
  HBITMAP copy = CreateBitmap(in.width(), in.height(), 1, 32, nullptr);
  if (!copy) return nullptr;
  // The top byte is masked off here and in the comparison, so alpha plays no part in finding the
  // transparent colour.
  QRgb key = gdi::ToRgb(transparent) & 0xFFFFFF;
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      QRgb p = in.pixel(x, y);
      // Transparent pixels keep their exact colour, because CreateBitmapMask later looks for that
      // same colour in the copy.
      copy->image.setPixel(x, y, (p & 0xFFFFFF) == key ? p : f(p));
    }
  return copy;
}

QRgb Grey(QRgb p) {
  // The weights add up to 1, so the result stays within 0 to 255; pure red gives 0.299 * 255, cut
  // to 76.
  int g = static_cast<int>(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p));
  return qRgb(g, g, g);
}

QRgb Darker(QRgb p) {
  // Takes a quarter off each channel and cuts the fraction: 200 becomes 150 and 255 becomes 191.
  auto d = [](int c) { return static_cast<int>(c - 0.25 * c); };
  return qRgb(d(qRed(p)), d(qGreen(p)), d(qBlue(p)));
}

// A copy of an icon: its colour image (twice the hot spot each way) changed pixel by pixel,
// black kept black, the mask reused.
HICON CopyIcon(HICON source, QRgb (*f)(QRgb)) {
  ICONINFO info{};
  if (!source || !GetIconInfo(source, &info)) return nullptr;
  // The system reports an icon's centre as its hot spot, so a 32-pixel icon gives 16 and 16 * 2 =
  // 32.
  int w = static_cast<int>(info.xHotspot * 2), h = static_cast<int>(info.yHotspot * 2);
  HBITMAP color = CreateBitmap(std::max(w, 1), std::max(h, 1), 1, 32, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      QRgb p = x < info.hbmColor->image.width() && y < info.hbmColor->image.height() ? info.hbmColor->image.pixel(x, y) : qRgb(0, 0, 0);
      color->image.setPixel(x, y, (p & 0xFFFFFF) == 0 ? p : f(p));
    }
  ICONINFO made = info;
  made.hbmColor = color;
  HICON icon = CreateIconIndirect(&made);
  // CreateIconIndirect copies the bitmaps it is given, and GetIconInfo made new ones for this
  // call, so all three have to be deleted here or they leak.
  DeleteObject(color);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

// The one-bit mask of a bitmap (1 where it has the transparent colour); the bitmap's own
// transparent pixels are made black so that it can be ORed over the masked background.
HBITMAP CreateBitmapMask(HBITMAP source, DWORD width, DWORD height, COLORREF transparent) {
  HBITMAP mask = CreateBitmap(static_cast<int>(width), static_cast<int>(height), 1, 1, nullptr);
  if (!mask) return nullptr;
  CDC src, dst;
  src.CreateCompatibleDC(nullptr);
  dst.CreateCompatibleDC(nullptr);
  HGDIOBJ oldSrc = src.SelectObject(static_cast<HGDIOBJ>(source));
  HGDIOBJ oldDst = dst.SelectObject(static_cast<HGDIOBJ>(mask));
  // When a colour bitmap is copied to a one-bit one, pixels of the source's background colour
  // become 1 and the others 0. Setting the transparent colour as background is therefore what
  // picks the mask's pixels.
  src.SetBkColor(transparent);
  dst.BitBlt(0, 0, static_cast<int>(width), static_cast<int>(height), &src, 0, 0, SRCCOPY);
  // In the copy back, mask bits of 1 take the background colour and bits of 0 the text colour.
  // ANDing with black clears the transparent pixels, and ANDing with white leaves the rest as it
  // was.
  src.SetTextColor(RGB(255, 255, 255));
  src.SetBkColor(RGB(0, 0, 0));
  src.BitBlt(0, 0, static_cast<int>(width), static_cast<int>(height), &dst, 0, 0, SRCAND);
  // Both bitmaps must leave these contexts, since a bitmap can be selected into only one at a time
  // and DrawTheBitmap selects them again.
  src.SelectObject(oldSrc);
  dst.SelectObject(oldDst);
  return mask;
}

}  // namespace

CImageButton::CImageButton()
    : m_bShowDisabledBitmap(TRUE),
      m_ptImageOrg(3, 3),
      m_ptPressedOffset(1, 1),
      m_bIsFlat(TRUE),
      m_bMouseOnButton(FALSE),
      m_bDrawTransparent(FALSE),
      m_bIsPressed(FALSE),
      m_bIsFocused(FALSE),
      m_bIsDisabled(FALSE),
      m_bIsDefault(FALSE),
      m_bIsCheckBox(FALSE),
      m_byAlign(AlignImageLeft),
      m_bDrawBorder(TRUE),
      m_bDrawFlatFocus(FALSE),
      m_crColors{},
      m_hParentWndMenu(nullptr),
      m_bMenuDisplayed(FALSE),
      m_hCursor(nullptr),
      m_pbmpOldBk(nullptr),
      m_bAlwaysTrack(TRUE),
      m_nCheck(0),
      m_nTypeStyle(31),
      m_dwToolTipStyle(0),
      m_szURL{},
      m_csIcons{},
      m_csBitmaps{},
      m_csCallbacks{},
      m_csSounds{} {
  // No repaint is asked for, as there is no window yet.
  SetDefaultColors(FALSE);
}

CImageButton::~CImageButton() {
  DropBackground();
  FreeResources();
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_menuPopup.DestroyMenu();
}

// ---------------------------------------------------------------------------------------------
// Images

void CImageButton::FreeResources(BOOL) {
  // Icons and bitmaps are freed together, so setting an icon also drops bitmaps set earlier, and
  // the other way round.
  for (ButtonIcon& icon : m_csIcons)
    if (icon.hIcon) ::DestroyIcon(icon.hIcon);
  for (ButtonBitmap& bitmap : m_csBitmaps) {
    if (bitmap.hBitmap) ::DeleteObject(bitmap.hBitmap);
    if (bitmap.hMask) ::DeleteObject(bitmap.hMask);
  }
  // Null handles tell DrawItem that there is no image, and they make a second call do nothing.
  std::memset(m_csIcons, 0, sizeof m_csIcons);
  std::memset(m_csBitmaps, 0, sizeof m_csBitmaps);
}

int CImageButton::SetIcon(UINT iconIn, UINT iconOut) {
  auto* in = static_cast<HICON>(LoadImage(iconIn, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
  HICON out = nullptr;
  // The markers arrive in the same parameter as resource ids, so they are tested before loading.
  // The grey or darker copy is made in the handle overload, once the first icon is known.
  if (iconOut == AutoGray || iconOut == AutoDarker) out = AutoHandle<GdiIcon>(iconOut);
  else if (iconOut) out = static_cast<HICON>(LoadImage(iconOut, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
  return SetIcon(in, out);
}

int CImageButton::SetIcon(UINT iconIn, int widthIn, int heightIn, UINT iconOut, int widthOut, int heightOut) {
  auto* in = static_cast<HICON>(LoadImage(iconIn, IMAGE_ICON, widthIn, heightIn, LR_DEFAULTCOLOR));
  HICON out = nullptr;
  if (iconOut == AutoGray || iconOut == AutoDarker) out = AutoHandle<GdiIcon>(iconOut);
  else if (iconOut) out = static_cast<HICON>(LoadImage(iconOut, IMAGE_ICON, widthOut, heightOut, LR_DEFAULTCOLOR));
  return SetIcon(in, out);
}

int CImageButton::SetIcon(HICON iconIn, HICON iconOut) {
  // The old images are destroyed at this point, so a handle the button already holds must not be
  // passed in again.
  FreeResources();
  // The button owns what it is given: a second icon without a first is not kept either.
  auto dropOut = [&] {
    // Markers are not objects, and an icon already in slot 1 is destroyed by FreeResources;
    // destroying it here as well would free it twice.
    if (iconOut && !IsAutoHandle(iconOut, AutoGray) && !IsAutoHandle(iconOut, AutoDarker) && iconOut != m_csIcons[1].hIcon)
      ::DestroyIcon(iconOut);
  };
  // A null first icon only clears the images; the button is repainted and the result is StatusOk.
  if (!iconIn) dropOut();
  if (iconIn) {
    m_csIcons[0].hIcon = iconIn;
    ICONINFO info{};
    if (!GetIconInfo(iconIn, &info)) {
      // The first icon is already in its slot and goes with FreeResources, but the second is not
      // stored yet and has to be dropped separately.
      dropOut();
      FreeResources();
      return StatusInvalidResource;
    }
    // The width and height are twice the hot spot, as in CopyIcon. The two bitmaps from
    // GetIconInfo belong to this function and are deleted right after.
    m_csIcons[0].dwWidth = info.xHotspot * 2;
    m_csIcons[0].dwHeight = info.yHotspot * 2;
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    if (iconOut) {
      if (IsAutoHandle(iconOut, AutoGray)) iconOut = CopyIcon(iconIn, Grey);
      else if (IsAutoHandle(iconOut, AutoDarker)) iconOut = CopyIcon(iconIn, Darker);
      // Stored before it is checked, so that FreeResources also destroys it on the error path. A
      // failed automatic copy arrives here as null and is reported as an invalid resource.
      m_csIcons[1].hIcon = iconOut;
      if (!iconOut || !GetIconInfo(iconOut, &info)) {
        FreeResources();
        return StatusInvalidResource;
      }
      m_csIcons[1].dwWidth = info.xHotspot * 2;
      m_csIcons[1].dwHeight = info.yHotspot * 2;
      ::DeleteObject(info.hbmMask);
      ::DeleteObject(info.hbmColor);
    }
  }
  Invalidate();
  return StatusOk;
}

int CImageButton::SetBitmaps(UINT bitmapIn, COLORREF transparentIn, UINT bitmapOut, COLORREF transparentOut) {
  auto* in = static_cast<HBITMAP>(LoadImage(bitmapIn, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  HBITMAP out = nullptr;
  if (bitmapOut == AutoGray || bitmapOut == AutoDarker) out = AutoHandle<GdiBitmap>(bitmapOut);
  else if (bitmapOut) out = static_cast<HBITMAP>(LoadImage(bitmapOut, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  return SetBitmaps(in, transparentIn, out, transparentOut);
}

int CImageButton::SetBitmaps(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut, COLORREF transparentOut) {
  // As with icons, a bitmap the button already holds must not be passed in again, because it is
  // deleted here.
  FreeResources();
  // The button owns what it is given: a second bitmap that is not kept is deleted.
  auto dropOut = [&] {
    if (bitmapOut && !IsAutoHandle(bitmapOut, AutoGray) && !IsAutoHandle(bitmapOut, AutoDarker) &&
        bitmapOut != m_csBitmaps[1].hBitmap)
      ::DeleteObject(bitmapOut);
  };
  if (!bitmapIn) dropOut();
  if (bitmapIn) {
    m_csBitmaps[0].hBitmap = bitmapIn;
    m_csBitmaps[0].crTransparent = transparentIn;
    BITMAP info{};
    if (!GetObject(bitmapIn, sizeof info, &info)) {
      dropOut();
      FreeResources();
      return StatusInvalidResource;
    }
    m_csBitmaps[0].dwWidth = static_cast<DWORD>(info.bmWidth);
    m_csBitmaps[0].dwHeight = static_cast<DWORD>(info.bmHeight);
    // The copies are taken before the source's transparent pixels are blacked.
    if (IsAutoHandle(bitmapOut, AutoGray)) {
      bitmapOut = CopyBitmapPixels(bitmapIn, transparentIn, Grey);
      // The copy kept the pixels of transparentIn unchanged, so that colour marks its transparent
      // parts and the caller's transparentOut is not used.
      transparentOut = transparentIn;
    } else if (IsAutoHandle(bitmapOut, AutoDarker)) {
      bitmapOut = CopyBitmapPixels(bitmapIn, transparentIn, Darker);
      transparentOut = transparentIn;
    }
    // This changes bitmapIn itself, whose transparent pixels turn black; the button's drawing
    // depends on that.
    m_csBitmaps[0].hMask = CreateBitmapMask(bitmapIn, m_csBitmaps[0].dwWidth, m_csBitmaps[0].dwHeight, transparentIn);
    if (!m_csBitmaps[0].hMask) {
      // By now bitmapOut may be a copy made above that is in no slot yet, so FreeResources alone
      // would leave it behind.
      dropOut();
      FreeResources();
      return StatusFailedMask;
    }
    // With no second bitmap slot 1 stays empty, and ImageIndex then picks slot 0 in each state.
    if (bitmapOut) {
      m_csBitmaps[1].hBitmap = bitmapOut;
      m_csBitmaps[1].crTransparent = transparentOut;
      if (!GetObject(bitmapOut, sizeof info, &info)) {
        FreeResources();
        return StatusInvalidResource;
      }
      m_csBitmaps[1].dwWidth = static_cast<DWORD>(info.bmWidth);
      m_csBitmaps[1].dwHeight = static_cast<DWORD>(info.bmHeight);
      m_csBitmaps[1].hMask = CreateBitmapMask(bitmapOut, m_csBitmaps[1].dwWidth, m_csBitmaps[1].dwHeight, transparentOut);
      if (!m_csBitmaps[1].hMask) {
        FreeResources();
        return StatusFailedMask;
      }
    }
  }
  Invalidate();
  return StatusOk;
}

void CImageButton::SizeToContent() {
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;
  if (m_csIcons[0].hIcon) {
    // The button becomes exactly as large as the image, which leaves no room for the margin. The
    // -1 position below is ignored because of SWP_NOMOVE.
    m_ptImageOrg = CPoint(0, 0);
    SetWindowPos(nullptr, -1, -1, static_cast<int>(m_csIcons[0].dwWidth), static_cast<int>(m_csIcons[0].dwHeight), flags);
  } else if (m_csBitmaps[0].hBitmap) {
    m_ptImageOrg = CPoint(0, 0);
    SetWindowPos(nullptr, -1, -1, static_cast<int>(m_csBitmaps[0].dwWidth), static_cast<int>(m_csBitmaps[0].dwHeight), flags);
  }
}

// ---------------------------------------------------------------------------------------------
// Look

int CImageButton::SetAlign(BYTE align, BOOL repaint) {
  // Relies on AlignOverlap being the highest alignment value; a new one has to come before it or
  // this test must change.
  if (align > AlignOverlap) return StatusInvalidAlign;
  m_byAlign = align;
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::SetPressedStyle(BYTE style, BOOL repaint) {
  switch (style) {
    // The offset is applied to image and text by PrepareImageRect and DrawTheText while the button
    // is pressed; check boxes do not shift.
    case PressedLeftRight: m_ptPressedOffset = CPoint(1, 1); break;
    case PressedTopBottom: m_ptPressedOffset = CPoint(0, 2); break;
    default: return StatusInvalidPressedStyle;
  }
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::SetColor(BYTE index, COLORREF color, BOOL repaint) {
  if (index >= ColorCount) return StatusInvalidIndex;
  m_crColors[index] = color;
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::GetColor(BYTE index, COLORREF* color) const {
  if (index >= ColorCount) return StatusInvalidIndex;
  // A null pointer is allowed and leaves just the index check.
  if (color) *color = m_crColors[index];
  return StatusOk;
}

int CImageButton::OffsetColor(BYTE index, short shade, BOOL repaint) {
  if (index >= ColorCount) return StatusInvalidIndex;
  if (shade < -255 || shade > 255) return StatusBadParam;
  int r = GetRValue(m_crColors[index]), g = GetGValue(m_crColors[index]), b = GetBValue(m_crColors[index]);
  int amount = shade;
  // The shift is limited so that no channel leaves 0 to 255, and all three move by the same
  // amount. RGB(200, 100, 50) with shade 100 can rise by only 55 and becomes (255, 155, 105); with
  // shade -100 it can fall by only 50 and becomes (150, 50, 0).
  if (shade > 0) amount = std::min<int>(shade, 255 - std::max({r, g, b}));
  else if (shade < 0) amount = std::max<int>(shade, -std::min({r, g, b}));
  m_crColors[index] = RGB(r + amount, g + amount, b + amount);
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::SetDefaultColors(BOOL repaint) {
  // The hover, normal and focus states get the same pair of colours, so they differ in colour only
  // after SetColor or OffsetColor.
  m_crColors[ColorHotBack] = GetSysColor(COLOR_BTNFACE);
  m_crColors[ColorHotText] = GetSysColor(COLOR_BTNTEXT);
  m_crColors[ColorNormalBack] = GetSysColor(COLOR_BTNFACE);
  m_crColors[ColorNormalText] = GetSysColor(COLOR_BTNTEXT);
  m_crColors[ColorFocusBack] = GetSysColor(COLOR_BTNFACE);
  m_crColors[ColorFocusText] = GetSysColor(COLOR_BTNTEXT);
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::DrawBorder(BOOL enable, BOOL repaint) {
  m_bDrawBorder = enable;
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::SetFlat(BOOL flat, BOOL repaint) {
  // Also switches hover tracking: OnMouseMove ignores a button that is not flat, and a flat one
  // shows a border only while hovered or pressed.
  m_bIsFlat = flat;
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::DrawFlatFocus(BOOL draw, BOOL repaint) {
  m_bDrawFlatFocus = draw;
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::SetAlwaysTrack(BOOL track) {
  // When FALSE, OnMouseMove shows the hover look only while a window of this thread is active.
  m_bAlwaysTrack = track;
  return StatusOk;
}

int CImageButton::SetCheck(int check, BOOL repaint) {
  // Only a check box takes a check state; other buttons ignore the call and still return StatusOk.
  // Nonzero values are stored as 1.
  if (m_bIsCheckBox) {
    m_nCheck = check != 0 ? 1 : 0;
    if (repaint) Invalidate();
  }
  return StatusOk;
}

// ---------------------------------------------------------------------------------------------
// Transparent look: a copy of the parent's pixels under the button.

void CImageButton::DropBackground() {
  // A bitmap cannot be deleted while it is selected, so the old one goes back first. m_pbmpOldBk
  // also tells PaintBk whether a saved background exists; once it is null the next paint takes a
  // new copy.
  if (m_pbmpOldBk) {
    m_dcBk.SelectObject(m_pbmpOldBk);
    m_pbmpOldBk = nullptr;
  }
  m_bmpBk.DeleteObject();
  m_dcBk.DeleteDC();
}

int CImageButton::DrawTransparent(BOOL repaint) {
  m_bDrawTransparent = TRUE;
  DropBackground();
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::SetBk(CDC* dc) {
  if (!m_bDrawTransparent || !dc) return StatusBadParam;
  CWnd* parent = GetParent();
  CRect client, place;
  GetClientRect(&client);
  GetWindowRect(&place);
  // The button's place is converted to the parent's client coordinates, so dc has to use those
  // too. The copy made here is the one PaintBk uses afterwards.
  if (parent) parent->ScreenToClient(&place);
  DropBackground();
  m_dcBk.CreateCompatibleDC(dc);
  m_bmpBk.CreateCompatibleBitmap(dc, client.Width(), client.Height());
  m_pbmpOldBk = m_dcBk.SelectObject(&m_bmpBk);
  m_dcBk.BitBlt(0, 0, client.Width(), client.Height(), dc, place.left, place.top, SRCCOPY);
  return StatusOk;
}

void CImageButton::PaintBk(CDC* dc) {
  CWnd* parent = GetParent();
  CRect client;
  GetClientRect(&client);
  // The parent's pixels are taken once, at the first paint without a saved copy, and reused until
  // DropBackground runs. A parent whose look changes needs DrawTransparent or SetBk to be called
  // again.
  if (!m_pbmpOldBk && parent) {
    CClientDC parentDC(parent);
    CRect place;
    GetWindowRect(&place);
    parent->ScreenToClient(&place);
    m_dcBk.CreateCompatibleDC(&parentDC);
    m_bmpBk.CreateCompatibleBitmap(&parentDC, client.Width(), client.Height());
    m_pbmpOldBk = m_dcBk.SelectObject(&m_bmpBk);
    m_dcBk.BitBlt(0, 0, client.Width(), client.Height(), &parentDC, place.left, place.top, SRCCOPY);
  }
  if (m_pbmpOldBk) dc->BitBlt(0, 0, client.Width(), client.Height(), &m_dcBk, 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------------------------
// Features nothing in the program uses

int CImageButton::SetBtnCursor(UINT cursorId, BOOL repaint) {
  // The old cursor is destroyed first; an id of 0 stops there, and OnSetCursor then leaves the
  // choice to the base class.
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_hCursor = nullptr;
  if (cursorId) {
    m_hCursor = static_cast<HCURSOR>(LoadImage(cursorId, IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
    if (!m_hCursor) return StatusInvalidResource;
  }
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::SetURL(LPCTSTR url) {
  std::memset(m_szURL, 0, sizeof m_szURL);
  // Copying at most MAX_PATH - 1 characters into the cleared buffer keeps a terminating zero; a
  // longer text is cut. An empty buffer means no link to OnClicked.
  if (url) std::strncpy(m_szURL, url, MAX_PATH - 1);
  return StatusOk;
}

void CImageButton::InitToolTip() {
  if (m_ToolTip.m_hWnd) return;
  // The style is read only here, so EnableBalloonTooltip has an effect only before the tooltip
  // window is made, which happens at the first text or the first message.
  m_ToolTip.Create(this, m_dwToolTipStyle);
  m_ToolTip.Activate(FALSE);
  // Setting a maximum width is what lets the tooltip break long text into several lines.
  m_ToolTip.SetMaxTipWidth(400);
}

void CImageButton::SetTooltipText(LPCTSTR text, BOOL activate) {
  if (!text) return;
  InitToolTip();
  // The tool is added once, with id 1 and the client area of that moment; later calls only replace
  // its text.
  if (m_ToolTip.GetToolCount() == 0) {
    CRect client;
    GetClientRect(&client);
    m_ToolTip.AddTool(this, text, &client, 1);
  }
  m_ToolTip.UpdateTipText(text, this, 1);
  m_ToolTip.Activate(activate);
}

void CImageButton::SetTooltipText(UINT textId, BOOL activate) {
  std::string text;
  if (LoadString(textId, text)) SetTooltipText(text.c_str(), activate);
}

void CImageButton::ActivateTooltip(BOOL activate) {
  if (m_ToolTip.GetToolCount() == 0) return;
  m_ToolTip.Activate(activate);
}

int CImageButton::EnableBalloonTooltip() {
  m_dwToolTipStyle |= TTS_BALLOON;
  return StatusOk;
}

int CImageButton::SetSound(LPCSTR sound, HMODULE module, BOOL playOnClick, BOOL playAsync) {
  // Slot 0 sounds when the mouse enters and slot 1 on a click. The slot is cleared first, so a
  // null sound switches it off.
  ButtonSound& record = m_csSounds[playOnClick ? 1 : 0];
  std::memset(&record, 0, sizeof record);
  if (!sound) return StatusOk;
  std::strncpy(record.szSound, sound, MAX_PATH - 1);
  // Points into the record itself, so a plain copy of the record would still refer to this one's
  // buffer. Non-null is also the sign that a sound is set.
  record.lpszSound = record.szSound;
  record.hMod = module;
  record.dwFlags = SND_NODEFAULT | SND_NOWAIT | (module ? SND_RESOURCE : SND_FILENAME);
  if (playAsync) record.dwFlags |= SND_ASYNC;
  return StatusOk;
}

int CImageButton::SetMenu(UINT menuId, HWND owner, BOOL xpStyle, UINT toolbarId, CSize toolbarIconSize,
                          COLORREF toolbarBack, BOOL repaint) {
  // The old menu goes in any case, so menuId 0 just removes it.
  m_menuPopup.DestroyMenu();
  if (menuId) {
    BCMenu::SetMenuDrawMode(static_cast<UINT>(xpStyle));
    BCMenu::SetSelectDisableMode(xpStyle);
    if (!m_menuPopup.LoadMenu(menuId)) return StatusInvalidResource;
    if (toolbarId) {
      m_menuPopup.SetIconSize(toolbarIconSize.cx, toolbarIconSize.cy);
      m_menuPopup.SetBitmapBackground(toolbarBack);
      if (!m_menuPopup.LoadToolbar(toolbarId)) {
        // A toolbar that fails to load takes the menu with it, so OnClicked finds no menu to open.
        m_menuPopup.DestroyMenu();
        return StatusInvalidResource;
      }
    }
    // This window receives the chosen item as WM_COMMAND; OnClicked posts it.
    m_hParentWndMenu = owner;
  }
  if (repaint) Invalidate();
  return StatusOk;
}

int CImageButton::SetMenuCallback(HWND wnd, UINT message, LPARAM lParam) {
  // The 0 only fills the wParam field: OnClicked sends the submenu's handle there instead.
  m_csCallbacks = ButtonMenuCallback{wnd, message, 0, lParam};
  return StatusOk;
}

// ---------------------------------------------------------------------------------------------
// Binding and messages

void CImageButton::PreSubclassWindow() {
  DWORD style = GetStyle();
  // The type has to be read before ModifyStyle below overwrites these bits with BS_OWNERDRAW.
  m_nTypeStyle = style & kTypeBits;
  // A bit test, not a comparison: BS_CHECKBOX is 2, so BS_AUTOCHECKBOX, which is 3, passes too.
  if (style & BS_CHECKBOX) m_bIsCheckBox = TRUE;
  if (m_nTypeStyle == BS_DEFPUSHBUTTON) {
    // Owner-drawn and default are values of the same style field and cannot both be stored there,
    // so the default state lives in this flag and OnGetDlgCode reports it.
    m_bIsDefault = TRUE;
    m_nTypeStyle = BS_PUSHBUTTON;
  }
  ModifyStyle(kTypeBits, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CImageButton::PreTranslateMessage(MSG* msg) {
  // Makes the tooltip window at the first message if SetTooltipText has not done so; RelayEvent
  // then feeds it the mouse messages it needs to time its display.
  InitToolTip();
  m_ToolTip.RelayEvent(msg);
  // A double click counts as a second press.
  if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

LRESULT CImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_SETSTYLE: {
      // Dialogs send this message to move the default mark between buttons. The new type is kept
      // in m_bIsDefault, because letting it through unchanged would end owner drawing.
      DWORD type = static_cast<DWORD>(wParam) & BS_TYPEMASK;
      if (type == BS_DEFPUSHBUTTON) m_bIsDefault = TRUE;
      else if (type == BS_PUSHBUTTON) m_bIsDefault = FALSE;
      // Clearing 0x14 and setting BS_OWNERDRAW, 0x0B, leaves the low five bits at 0x0B whatever
      // came in.
      return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(0x14)) | BS_OWNERDRAW, lParam);
    }
    case BM_SETCHECK:
      // Windows keeps no check state for an owner-drawn button, so both check messages work on
      // m_nCheck; the indeterminate state counts as checked.
      SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE, TRUE);
      return 0;
    case BM_GETCHECK: return GetCheck();
    default: return CButton::WindowProc(message, wParam, lParam);
  }
}

BOOL CImageButton::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_hCursor) {
    ::SetCursor(m_hCursor);
    // TRUE ends the processing, so the base class does not replace the cursor again.
    return TRUE;
  }
  return CButton::OnSetCursor(wnd, hitTest, message);
}

void CImageButton::CancelHover() {
  // Repaints only when the hover look really ends, so handlers can call it without testing first.
  if (m_bIsFlat && m_bMouseOnButton) {
    m_bMouseOnButton = FALSE;
    Invalidate();
  }
}

void CImageButton::OnKillFocus(CWnd* next) {
  CButton::OnKillFocus(next);
  CancelHover();
}

void CImageButton::OnMouseMove(UINT flags, CPoint point) {
  CButton::OnMouseMove(flags, point);
  if (!m_bIsFlat) return;
  POINT cursor;
  ::GetCursorPos(&cursor);
  // While the mouse is captured, moves arrive from outside the button too, so the window under the
  // cursor is looked up instead of relying on the message.
  HWND under = ::WindowFromPoint(cursor);
  // A press that began elsewhere and is dragged over the button must not light it up.
  if ((flags & MK_LBUTTON) && !m_bMouseOnButton) return;
  BOOL active = m_bAlwaysTrack || ::GetActiveWindow() != nullptr;
  if (under == m_hWnd && active) {
    // Entry is handled once: repeated moves inside neither repaint nor replay the sound.
    if (!m_bMouseOnButton) {
      m_bMouseOnButton = TRUE;
      Invalidate();
      if (m_csSounds[0].lpszSound) ::PlaySound(m_csSounds[0].lpszSound, m_csSounds[0].hMod, m_csSounds[0].dwFlags);
      // One request yields a single WM_MOUSELEAVE, so it is made again at each entry. Without it
      // the hover look could stay when the cursor leaves quickly, as no further move reaches the
      // button.
      TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&track);
    }
  } else {
    CancelHover();
  }
}

LRESULT CImageButton::OnMouseLeave(WPARAM, LPARAM) {
  CancelHover();
  return 0;
}

void CImageButton::OnSysColorChange() {
  CButton::OnSysColorChange();
  // The saved copy shows the parent in the old colours; dropping it makes the next paint take a
  // new one.
  DropBackground();
  // This also replaces colours set with SetColor or OffsetColor, which have to be set again after
  // such a change.
  SetDefaultColors();
}

BOOL CImageButton::OnReflectedCommand(UINT code) {
  if (code == BN_CLICKED) return OnClicked();
  return FALSE;
}

BOOL CImageButton::OnClicked() {
  SetFocus();
  if (m_csSounds[1].lpszSound) ::PlaySound(m_csSounds[1].lpszSound, m_csSounds[1].hMod, m_csSounds[1].dwFlags);
  // Only one of these runs: a check box never opens its menu, and a button with a menu never opens
  // its link.
  if (m_bIsCheckBox) {
    m_nCheck = !m_nCheck;
    Invalidate();
  } else if (m_menuPopup.m_hMenu) {
    CRect place;
    GetWindowRect(&place);
    // DrawItem draws the button pressed while this is set. TrackPopupMenu returns only after the
    // menu has closed, so the flag spans its whole display.
    m_bMenuDisplayed = TRUE;
    Invalidate();
    CMenu* sub = m_menuPopup.GetSubMenu(0);
    // SendMessage waits for the answer, so the receiver can still change the submenu before it
    // appears.
    if (m_csCallbacks.hWnd)
      ::SendMessage(m_csCallbacks.hWnd, m_csCallbacks.nMessage, reinterpret_cast<WPARAM>(sub ? sub->m_hMenu : nullptr),
                    m_csCallbacks.lParam);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, and
    // TPM_NONOTIFY keeps the menu from sending messages of its own. The command is therefore
    // posted by hand below.
    UINT chosen = sub ? static_cast<UINT>(sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                              place.left, place.bottom, this))
                      : 0;
    m_bMenuDisplayed = FALSE;
    Invalidate();
    // Posted, not sent, so this handler finishes before the command is carried out.
    if (chosen) ::PostMessage(m_hParentWndMenu, WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
  } else if (m_szURL[0]) {
    ::ShellExecute(nullptr, "open", m_szURL, nullptr, nullptr, SW_SHOWMAXIMIZED);
  }
  return FALSE;  // the parent hears of the click too
}

void CImageButton::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CButton::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE) CancelHover();
}

void CImageButton::OnEnable(BOOL enable) {
  CButton::OnEnable(enable);
  if (!enable) {
    // A disabled window gets no keyboard input, so the focus is passed to the next tab stop, or to
    // the parent when there is none.
    if (CWnd* parent = GetParent()) {
      if (CWnd* next = parent->GetNextDlgTabItem(this)) next->SetFocus();
      else parent->SetFocus();
    }
    // No mouse messages reach a disabled window, so the hover look has to be ended here.
    CancelHover();
  }
}

void CImageButton::OnCancelMode() {
  CButton::OnCancelMode();
  CancelHover();
}

UINT CImageButton::OnGetDlgCode() {
  UINT code = CButton::OnGetDlgCode();
  // The dialog asks this to learn which button Enter presses; the owner-drawn type in the style no
  // longer tells it.
  return code | (m_bIsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// An empty brush keeps the background from being filled before DrawItem paints it.
HBRUSH CImageButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }

LRESULT CImageButton::OnMenuChar(UINT ch, UINT flags, CMenu* menu) {
  if (BCMenu::IsMenu(menu)) return BCMenu::FindKeyboardShortcut(ch, flags, menu);
  return CButton::OnMenuChar(ch, flags, menu);
}

void CImageButton::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) {
  constexpr UINT kMenuItem = 1;
  // Items of the button's own popup menu are measured by the menu; other requests go to the base
  // class.
  if (mis && mis->CtlType == kMenuItem && BCMenu::IsMenu(m_menuPopup.m_hMenu)) m_menuPopup.MeasureItem(mis);
  else CButton::OnMeasureItem(id, mis);
}

// ---------------------------------------------------------------------------------------------
// Painting

void CImageButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  // Pressed here is more than the mouse being down: a checked box and a button with its menu open
  // are drawn the same way.
  if (m_bIsCheckBox) m_bIsPressed = (dis->itemState & ODS_SELECTED) || m_nCheck;
  else m_bIsPressed = (dis->itemState & ODS_SELECTED) || (m_menuPopup.m_hMenu && m_bMenuDisplayed);
  m_bIsFocused = (dis->itemState & ODS_FOCUS) ? TRUE : FALSE;
  m_bIsDisabled = (dis->itemState & ODS_DISABLED) ? TRUE : FALSE;

  CRect item = dis->rcItem;
  dc->SetBkMode(TRANSPARENT);
  if (m_bDrawTransparent) PaintBk(dc);
  else OnDrawBackground(dc, &item);
  OnDrawBorder(dc, &item);

  CString title = GetWindowText();
  // Starts as the whole button. The image methods take their share out of it, so they have to run
  // before the text is drawn.
  CRect caption = dis->rcItem;
  BOOL hasTitle = !title.IsEmpty();
  if (m_csIcons[0].hIcon) DrawTheIcon(dc, hasTitle, &dis->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
  if (m_csBitmaps[0].hBitmap) {
    // In the mask copy, bits of 1 take this background colour. White leaves the button's pixels
    // unchanged under AND, which keeps the transparent parts visible.
    dc->SetBkColor(RGB(255, 255, 255));
    DrawTheBitmap(dc, hasTitle, &dis->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
  }
  if (hasTitle) DrawTheText(dc, title, &dis->rcItem, &caption, m_bIsPressed, m_bIsDisabled);

  if ((!m_bIsFlat || m_bDrawFlatFocus) && m_bIsFocused) {
    CRect focus = dis->rcItem;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
}

DWORD CImageButton::OnDrawBackground(CDC* dc, CRect* rect) {
  if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault)) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(rect, &black);
    rect->DeflateRect(1, 1);
  }
  // Hover and pressed come before focus, and focus before normal. DrawTheText uses the same order,
  // so text and background colours stay paired.
  COLORREF color = (m_bMouseOnButton || m_bIsPressed) ? m_crColors[ColorHotBack]
                   : m_bIsFocused                     ? m_crColors[ColorFocusBack]
                                                      : m_crColors[ColorNormalBack];
  CBrush brush(color);
  dc->FillRect(rect, &brush);
  return 0;
}

DWORD CImageButton::OnDrawBorder(CDC* dc, CRect* rect) {
  if (m_bIsPressed) {
    if (m_bIsFlat) {
      // Shadow at the top left and highlight at the bottom right look sunken; the hover border
      // below swaps the two and looks raised.
      if (m_bDrawBorder) dc->Draw3dRect(rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
      CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
      dc->FrameRect(rect, &shadow);
    }
    return 0;
  }
  if (!m_bIsFlat) {
    CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    CPen darkShadow(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    CPen* old = dc->SelectObject(&highlight);
    // Four lines make the raised edge, two at the top left and two at the bottom right. In an 80 x
    // 24 button this one runs (0, 23), (0, 0), (80, 0) and the dark one (0, 23), (79, 23), (79,
    // -1); drawn later, the dark one takes the shared corner.
    POINT p1[] = {{l, b - 1}, {l, t}, {r, t}};
    dc->Polyline(p1, 3);
    dc->SelectObject(&light);
    POINT p2[] = {{l + 1, b - 1}, {l + 1, t + 1}, {r, t + 1}};
    dc->Polyline(p2, 3);
    dc->SelectObject(&darkShadow);
    POINT p3[] = {{l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1}};
    dc->Polyline(p3, 3);
    dc->SelectObject(&shadow);
    POINT p4[] = {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t}};
    dc->Polyline(p4, 3);
    // The old pen must be back before the local pens are destroyed at the end of this block.
    dc->SelectObject(old);
  } else if (m_bMouseOnButton && m_bDrawBorder) {
    dc->Draw3dRect(rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }
  return 0;
}

void CImageButton::PrepareImageRect(BOOL hasTitle, RECT* item, CRect* caption, BOOL pressed, DWORD width,
                                    DWORD height, CRect* image) {
  *image = CRect(item);
  // Only the top-left corner of image is meant for use: right and bottom stay the button's, and
  // drawing takes the image's own size.
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  switch (m_byAlign) {
    case AlignImageLeft:
      if (!hasTitle) {
        image->left += (image->Width() - w) / 2;
      } else {
        // Example: a 16 x 16 image in a 100 x 30 button with the origin at (3, 3) goes to x 3 and
        // y (30 - 16) / 2 = 7, and the caption starts at 19.
        image->left += m_ptImageOrg.x;
        caption->left += w + m_ptImageOrg.x;
      }
      image->top += (image->Height() - h) / 2;
      break;
    case AlignImageAbove:
      image->left += (image->Width() - w) / 2;
      if (!hasTitle) {
        image->top += (image->Height() - h) / 2;
      } else {
        image->top = m_ptImageOrg.y;
        // The caption gives up the image's height at the top, and DrawTheText centres the title in
        // what remains.
        caption->top += h;
      }
      break;
    case AlignImageRight: {
      CRect client;
      GetClientRect(&client);
      if (!hasTitle) {
        image->left += (image->Width() - w) / 2;
      } else {
        // The right edge must be set before the left one, because Width still needs the old left.
        // In a button 100 wide with a 16-pixel image and origin 3, the caption runs from 3 to 81
        // and the image starts at 81.
        caption->right = caption->Width() - m_ptImageOrg.x - w;
        caption->left = m_ptImageOrg.x;
        image->left = client.right - w - m_ptImageOrg.x;
        image->top += (image->Height() - h) / 2;
      }
      break;
    }
    default: break;  // overlapping: the image at the top-left corner, the text over the button
  }
  // A check box can stay pressed for long, as pressed includes checked, so its image does not
  // shift.
  if (pressed && !m_bIsCheckBox) image->OffsetRect(m_ptPressedOffset.x, m_ptPressedOffset.y);
}

BYTE CImageButton::ImageIndex(bool haveOut, BOOL pressed) const {
  // Slot 0 is the hover and pressed image, slot 1 the normal one. For a check box hover is
  // ignored, so the image shows only whether it is checked. Without a second image slot 0 serves
  // both.
  bool in = m_bIsCheckBox ? pressed : (m_bMouseOnButton || pressed);
  return in ? 0 : (haveOut ? 1 : 0);
}

void CImageButton::DrawTheIcon(CDC* dc, BOOL hasTitle, RECT* item, CRect* caption, BOOL pressed, BOOL disabled) {
  const ButtonIcon& icon = m_csIcons[ImageIndex(m_csIcons[1].hIcon != nullptr, pressed)];
  CRect image;
  PrepareImageRect(hasTitle, item, caption, pressed, icon.dwWidth, icon.dwHeight, &image);
  // With DSS_DISABLED the system derives the greyed look from the same icon, so no separate image
  // is needed.
  dc->DrawState(image.TopLeft(), CSize(static_cast<int>(icon.dwWidth), static_cast<int>(icon.dwHeight)), icon.hIcon,
                DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CImageButton::DrawTheBitmap(CDC* dc, BOOL hasTitle, RECT* item, CRect* caption, BOOL pressed, BOOL disabled) {
  const ButtonBitmap& bitmap = m_csBitmaps[ImageIndex(m_csBitmaps[1].hBitmap != nullptr, pressed)];
  CRect image;
  PrepareImageRect(hasTitle, item, caption, pressed, bitmap.dwWidth, bitmap.dwHeight, &image);
  const int w = static_cast<int>(bitmap.dwWidth), h = static_cast<int>(bitmap.dwHeight);
  CDC source;
  source.CreateCompatibleDC(dc);
  // DrawState takes a bitmap without a mask, so the picture is first put together on white. The
  // mask's AND leaves white where it is transparent and black where the image goes, and the OR
  // fills in the image.
  if (disabled && m_bShowDisabledBitmap) {
    CDC work;
    work.CreateCompatibleDC(dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(dc, w, h);
    CBitmap* oldWork = work.SelectObject(&picture);
    work.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    HGDIOBJ oldSource = source.SelectObject(static_cast<HGDIOBJ>(bitmap.hMask));
    work.BitBlt(0, 0, w, h, &source, 0, 0, SRCAND);
    source.SelectObject(static_cast<HGDIOBJ>(bitmap.hBitmap));
    work.BitBlt(0, 0, w, h, &source, 0, 0, SRCPAINT);
    source.SelectObject(oldSource);
    // The picture must leave this context first, because DrawState has to select it into one of
    // its own.
    work.SelectObject(oldWork);
    dc->DrawState(image.TopLeft(), CSize(w, h), static_cast<HBITMAP>(picture), DST_BITMAP | DSS_DISABLED);
    return;
  }
  // The AND clears the image's shape to black and keeps the button elsewhere; the OR then adds the
  // image. Its transparent pixels were made black by CreateBitmapMask, so they change nothing.
  HGDIOBJ oldSource = source.SelectObject(static_cast<HGDIOBJ>(bitmap.hMask));
  dc->BitBlt(image.left, image.top, w, h, &source, 0, 0, SRCAND);
  source.SelectObject(static_cast<HGDIOBJ>(bitmap.hBitmap));
  dc->BitBlt(image.left, image.top, w, h, &source, 0, 0, SRCPAINT);
  source.SelectObject(oldSource);
}

void CImageButton::DrawTheText(CDC* dc, LPCTSTR title, RECT* item, CRect* caption, BOOL pressed, BOOL disabled) {
  if (pressed && !m_bIsCheckBox) caption->OffsetRect(m_ptPressedOffset.x, m_ptPressedOffset.y);
  // DT_CALCRECT draws nothing and reduces caption to the size of the wrapped text, so the
  // available space is kept here for centring. A 50 x 12 text in a space of 80 x 30 moves by 15
  // and 9.
  CRect center = *caption;
  dc->DrawText(title, -1, caption, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  caption->OffsetRect((center.Width() - caption->Width()) / 2, (center.Height() - caption->Height()) / 2);
  dc->SetBkMode(TRANSPARENT);
  if (disabled) {
    // Disabled text is drawn twice: first a highlight one pixel to the lower right, then the
    // shadow colour in the proper place. The second has to come last, so that it lies on top and
    // the text looks engraved.
    caption->OffsetRect(1, 1);
    dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
    dc->DrawText(title, -1, caption, DT_WORDBREAK | DT_CENTER);
    caption->OffsetRect(-1, -1);
    dc->SetTextColor(GetSysColor(COLOR_3DSHADOW));
    dc->DrawText(title, -1, caption, DT_WORDBREAK | DT_CENTER);
    return;
  }
  COLORREF color = (m_bMouseOnButton || pressed) ? m_crColors[ColorHotText]
                   : m_bIsFocused               ? m_crColors[ColorFocusText]
                                                : m_crColors[ColorNormalText];
  dc->SetTextColor(color);
  dc->DrawText(title, -1, caption, DT_WORDBREAK | DT_CENTER);
}
