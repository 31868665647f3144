// Drawing of the I/O panel's bitmaps: 20 x 20 signal lamps and 36 x 22 output switch buttons.
#include <QPainter>
#include <QRadialGradient>

#include "platform/classlib/Gdi.h"
#include "resources/Resource.h"
#include "resources/Resources.h"

namespace {

// A small round lamp on the panel's colour, shaded from a light spot at the top left.
QImage SmallLamp(QColor face) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(QColor(64, 128, 128));
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  p.drawEllipse(QRect(1, 1, 18, 18));
  QRadialGradient light(QPointF(7, 7), 12);
  light.setColorAt(0.0, face.lighter(160));
  light.setColorAt(0.6, face);
  light.setColorAt(1.0, face.darker(170));
  p.setBrush(light);
  p.drawEllipse(QRect(3, 3, 14, 14));
  return image;
}

// A raised switch button in the output's colour with a white bar (on) or ring (off).
QImage OutputButton(QColor face, bool on) {
  QImage image(36, 22, QImage::Format_RGB32);
  image.fill(QColor(64, 128, 128));
  QPainter p(&image);
  p.fillRect(QRect(0, 0, 36, 22), QColor(230, 230, 230));
  p.fillRect(QRect(1, 1, 35, 21), QColor(60, 60, 60));
  p.fillRect(QRect(1, 1, 34, 20), face);
  p.setPen(QPen(QColor(255, 255, 255), 2));
  if (on) p.drawLine(18, 6, 18, 16);
  else p.drawEllipse(QRect(13, 6, 10, 10));
  return image;
}

}  // namespace

namespace resources {

void InstallIoPanelResources() {
  RegisterBitmapResource(IDB_IO_LAMP_RED, [] { return SmallLamp(QColor(220, 30, 30)); });
  RegisterBitmapResource(IDB_IO_LAMP_GREEN, [] { return SmallLamp(QColor(20, 200, 40)); });
  RegisterBitmapResource(IDB_IO_LAMP_BLUE, [] { return SmallLamp(QColor(40, 80, 230)); });
  RegisterBitmapResource(IDB_OUTPUT_ON, [] { return OutputButton(QColor(20, 170, 40), true); });
  RegisterBitmapResource(IDB_OUTPUT_OFF, [] { return OutputButton(QColor(200, 30, 30), false); });
}

}  // namespace resources
