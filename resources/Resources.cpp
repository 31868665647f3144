// Drawing of the program's icons (32 x 32 at their own size) and lamp bitmaps (80 x 80).
#include "resources/Resources.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "platform/classlib/Gdi.h"
#include "resources/Resource.h"

namespace {

// Paints the program's pictures with QPainter and registers each drawing function under its
// resource id. InstallResources pairs an id with a lambda, and a picture is painted when its
// lambda runs. Icon lambdas receive a requested size and draw through IconImage, so their shapes
// are written once in 32 x 32 coordinates. Bitmap lambdas take no size and return an image of
// fixed size. The functions share no state beyond constants, and AxisColor keeps an axis in the
// same colour wherever it appears.
constexpr int kIconSize = 32;

// T takes the default colour, and so does any letter other than X, Y and Z.
QColor AxisColor(char axis) {
  switch (axis) {
    case 'X': return QColor(200, 30, 30);
    case 'Y': return QColor(20, 140, 40);
    case 'Z': return QColor(30, 60, 200);
    default: return QColor(200, 120, 0);
  }
}

// Draws on a transparent square of the requested size, in a 32 x 32 coordinate space.
template <typename Paint>
QImage IconImage(int width, int height, Paint paint) {
  // Each side falls back to 32 on its own when it is zero or negative: a request for 0 x 48 gives
  // 32 x 48.
  int w = width > 0 ? width : kIconSize, h = height > 0 ? height : kIconSize;
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // At 16 x 16 the factor is 0.5, so the point (30, 16) lands on (15, 8). The division must be
  // done in double, since whole numbers would give 0 for sizes below 32. Unequal sides stretch the
  // picture.
  p.scale(w / double(kIconSize), h / double(kIconSize));
  paint(p);
  return image;
}

// An arrow pointing right (plus) or left (minus) in the axis colour, with the sign on it.
QImage JogArrow(char axis, bool plus, int width, int height) {
  return IconImage(width, height, [&](QPainter& p) {
    QPainterPath arrow;
    if (plus) {
      arrow.moveTo(3, 11); arrow.lineTo(17, 11); arrow.lineTo(17, 4); arrow.lineTo(30, 16);
      arrow.lineTo(17, 28); arrow.lineTo(17, 21); arrow.lineTo(3, 21);
    } else {
      // The mirror image of the plus arrow about x = 16: each pair of x values adds up to 32, such
      // as 3 and 29 or 30 and 2.
      arrow.moveTo(29, 11); arrow.lineTo(15, 11); arrow.lineTo(15, 4); arrow.lineTo(2, 16);
      arrow.lineTo(15, 28); arrow.lineTo(15, 21); arrow.lineTo(29, 21);
    }
    arrow.closeSubpath();
    p.fillPath(arrow, AxisColor(axis));
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.drawPath(arrow);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    // The sign's centre is mirrored too (11 + 21 = 32), which keeps the 8 unit stroke on the
    // arrow's shaft: x 7 to 15 for plus, 17 to 25 for minus.
    int cx = plus ? 11 : 21;
    p.drawLine(cx - 4, 16, cx + 4, 16);
    if (plus) p.drawLine(cx, 12, cx, 20);
  });
}

QImage Gear(QColor color, int width, int height) {
  return IconImage(width, height, [&](QPainter& p) {
    QPainterPath gear;
    const double pi = 3.14159265358979;
    // Sixteen points 22.5 degrees apart alternate between radius 14 and 10, which makes eight
    // teeth. Point 0 is (30, 16), the tip of the right-hand tooth.
    for (int i = 0; i < 16; ++i) {
      double a = i * pi / 8;
      double r = (i % 2 == 0) ? 14 : 10;
      QPointF pt(16 + r * std::cos(a), 16 + r * std::sin(a));
      if (i == 0) gear.moveTo(pt);
      else gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(16, 16), 4.5, 4.5);
    // A point in the hub circle lies inside two outlines, so the odd-even rule leaves it unpainted
    // and the background shows through.
    gear.setFillRule(Qt::OddEvenFill);
    p.fillPath(gear, color);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.drawPath(gear);
  });
}

QImage House(bool all, int width, int height) {
  return IconImage(width, height, [&](QPainter& p) {
    QPainterPath roof;
    roof.moveTo(2, 16); roof.lineTo(16, 3); roof.lineTo(30, 16); roof.closeSubpath();
    p.fillPath(roof, QColor(190, 40, 30));
    p.fillRect(QRect(6, 16, 20, 13), QColor(240, 220, 160));
    p.fillRect(QRect(13, 20, 6, 9), QColor(110, 70, 30));
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.drawPath(roof);
    // An outline drawn with a one unit pen reaches one unit beyond its rectangle, so 19 x 12 here
    // frames the 20 x 13 wall filled above.
    p.drawRect(QRect(6, 16, 19, 12));
    if (all) {
      const char axes[] = {'X', 'Y', 'Z', 'T'};
      // The squares start at x = 7, 12, 17 and 22, alternately at y = 10 and 11. They are painted
      // last so that the roof doesn't cover them.
      for (int i = 0; i < 4; ++i) p.fillRect(QRect(7 + i * 5, 10 + (i % 2), 3, 3), AxisColor(axes[i]));
    }
  });
}

QImage Eraser(int width, int height) {
  return IconImage(width, height, [&](QPainter& p) {
    QPainterPath body;
    body.moveTo(4, 22); body.lineTo(18, 6); body.lineTo(29, 15); body.lineTo(16, 29); body.lineTo(9, 29);
    body.closeSubpath();
    p.fillPath(body, QColor(230, 120, 150));
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.drawPath(body);
    p.drawLine(10, 15, 22, 25);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(2, 30, 30, 30);
  });
}

// A round lamp on white: a dark rim, the lit face shaded from a light spot at the top left.
QImage Lamp(QColor face) {
  QImage image(80, 80, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  QPainter p(&image);
  // White is the transparent colour, so edges must stay hard: smoothing would mix the rim with
  // white into pale pixels that no longer match it.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 60));
  p.drawEllipse(QRect(4, 4, 72, 72));
  QRadialGradient light(QPointF(30, 28), 44);
  // The lightest point must stay below pure white, or it would count as transparent. The grey
  // lamp's 150 becomes 225 here.
  light.setColorAt(0.0, face.lighter(150));
  light.setColorAt(0.5, face);
  light.setColorAt(1.0, face.darker(180));
  p.setBrush(light);
  p.drawEllipse(QRect(9, 9, 62, 62));
  return image;
}

// The pages' built-in logo: a blue band with a stage carriage on its rail.
QImage PageLogo() {
  QImage image(240, 120, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 70, 150));
  p.drawRect(QRect(0, 84, 240, 36));
  p.setBrush(QColor(120, 120, 130));
  p.drawRect(QRect(20, 64, 200, 10));
  p.setBrush(QColor(200, 30, 30));
  // The carriage ends where the rail begins, at y = 64, and is centred on the picture: 90 + 30 =
  // 120, half of 240.
  p.drawRect(QRect(90, 34, 60, 30));
  return image;
}

}  // namespace

namespace resources {

void InstallResources() {
  struct Jog { UINT id; char axis; bool plus; };
  const Jog jogs[] = {{IDI_X_PLUS, 'X', true},  {IDI_X_MINUS, 'X', false}, {IDI_Y_PLUS, 'Y', true},
                      {IDI_Y_MINUS, 'Y', false}, {IDI_Z_PLUS, 'Z', true},  {IDI_Z_MINUS, 'Z', false},
                      {IDI_T_PLUS, 'T', true},  {IDI_T_MINUS, 'T', false}};
  // Each lambda holds its own copy of the entry, because the table is local and gone once this
  // function returns.
  for (const Jog& j : jogs)
    RegisterIconResource(j.id, [j](int w, int h) { return JogArrow(j.axis, j.plus, w, h); });
  RegisterIconResource(IDI_JOG_SETTING, [](int w, int h) { return Gear(QColor(120, 140, 170), w, h); });
  RegisterIconResource(IDI_HOME_SETTING, [](int w, int h) { return Gear(QColor(200, 170, 80), w, h); });
  RegisterIconResource(IDI_CLEAR, [](int w, int h) { return Eraser(w, h); });
  RegisterIconResource(IDI_HOME_ALL, [](int w, int h) { return House(true, w, h); });
  RegisterIconResource(IDI_HOME_AXIS, [](int w, int h) { return House(false, w, h); });
  RegisterBitmapResource(IDB_LAMP_GREEN, [] { return Lamp(QColor(20, 190, 40)); });
  RegisterBitmapResource(IDB_LAMP_RED, [] { return Lamp(QColor(210, 30, 30)); });
  RegisterBitmapResource(IDB_LAMP_GREY, [] { return Lamp(QColor(150, 150, 150)); });
  InstallIoPanelResources();
  RegisterBitmapResource(IDB_PAGE_LOGO, [] { return PageLogo(); });
  InstallFrameResources();
}

}  // namespace resources
