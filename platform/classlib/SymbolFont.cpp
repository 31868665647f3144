// The pictures of the decoration symbol font, drawn pixel by pixel so that they stay sharp and
// symmetric at the few pixels a button gives them.
#include "platform/classlib/SymbolFont.h"

#include <algorithm>
#include <cstdlib>

namespace classlib {

namespace {

// The close cross: two diagonals across a square one pixel smaller than the cell, so that it
// has a centre pixel; strokes three pixels wide from a cell of 12 pixels on.
void DrawCross(QImage* surface, QPoint at, int cell, QRgb ink, const QRect& clip) {
  const int side = cell - 1;
  const int half = cell / 12;  // pixels either side of a diagonal
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      if (std::abs(c - r) > half && std::abs(c + r - (side - 1)) > half) continue;
      const QPoint p(at.x() + c, at.y() + r);
      if (!clip.isEmpty() && !clip.contains(p)) continue;
      if (surface->rect().contains(p)) surface->setPixel(p, ink);
    }
}

}  // namespace

bool IsSymbolFont(const QFont& font) { return font.family().compare(QStringLiteral("Marlett"), Qt::CaseInsensitive) == 0; }

int SymbolCellSize(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : 8.0;
  return std::max(1, static_cast<int>(points * 96.0 / 72.0 + 0.5));
}

void DrawSymbolText(QImage* surface, const QFont& font, const QString& text, QPoint topLeft, QColor color,
                    const QRect& clip) {
  if (!surface) return;
  const int cell = SymbolCellSize(font);
  const QRgb ink = color.rgb() | 0xFF000000u;
  QPoint at = topLeft;
  for (QChar ch : text) {
    switch (ch.unicode()) {
      case 'r': DrawCross(surface, at, cell, ink, clip); break;
      default: break;  // no picture for this character
    }
    at.rx() += cell;
  }
}

}  // namespace classlib
