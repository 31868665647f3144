// The window-decoration symbol font ("Marlett"): its characters stand for small pictures (the
// close cross, ...), not letters. This platform has no such font, so text drawn in it is drawn
// here as those pictures, one square cell of the font's height per character, in the text colour.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace classlib {

// Whether the font asks for the symbol font (by its family name, whatever the platform found).
bool IsSymbolFont(const QFont& font);
// The side of one character cell of the symbol font, in pixels.
int SymbolCellSize(const QFont& font);
// Draws the text's pictures left to right from the top-left point, clipped to clip (when not
// empty); characters without a picture leave their cell empty.
void DrawSymbolText(QImage* surface, const QFont& font, const QString& text, QPoint topLeft, QColor color,
                    const QRect& clip);

}  // namespace classlib
