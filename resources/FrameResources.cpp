// Drawing of the main frame's pictures: the tool-bar strip of five 16 x 15 images and the three
// 32 x 32 icons of the tab pages.
#include <QPainter>
#include <QPainterPath>

#include "platform/classlib/Gdi.h"
#include "resources/Resource.h"
#include "resources/Resources.h"

namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

// A sheet of paper with a folded corner.
void Sheet(QPainter& p, int x) {
  QPolygon sheet({QPoint(x + 3, 1), QPoint(x + 10, 1), QPoint(x + 13, 4), QPoint(x + 13, 14), QPoint(x + 3, 14)});
  p.setPen(QColor(0, 0, 0));
  p.setBrush(QColor(255, 255, 255));
  p.drawPolygon(sheet);
  p.drawLine(x + 10, 1, x + 10, 4);
  p.drawLine(x + 10, 4, x + 13, 4);
}

// An opened folder.
void Folder(QPainter& p, int x) {
  p.setPen(QColor(0, 0, 0));
  p.setBrush(QColor(230, 200, 80));
  p.drawRect(QRect(x + 1, 4, 12, 9));
  p.setBrush(QColor(250, 230, 120));
  p.drawPolygon(QPolygon({QPoint(x + 3, 7), QPoint(x + 15, 7), QPoint(x + 12, 13), QPoint(x + 1, 13)}));
}

// A floppy disk.
void Disk(QPainter& p, int x) {
  p.setPen(QColor(0, 0, 0));
  p.setBrush(QColor(40, 60, 140));
  p.drawRect(QRect(x + 1, 1, 13, 13));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRect(x + 4, 1, 7, 5));
  p.setBrush(QColor(180, 180, 180));
  p.drawRect(QRect(x + 4, 9, 7, 5));
}

// A question mark in a blue circle.
void Help(QPainter& p, int x) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 90, 200));
  p.drawEllipse(QRect(x + 1, 0, 14, 14));
  p.setPen(QColor(255, 255, 255));
  QFont font = p.font();
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(x + 1, 0, 14, 14), Qt::AlignCenter, "?");
}

// A docked panel: a window with a bar down its left side.
void Panel(QPainter& p, int x) {
  p.setPen(QColor(0, 0, 0));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRect(x + 1, 1, 13, 12));
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(QRect(x + 1, 1, 13, 2));
  p.setBrush(QColor(120, 160, 220));
  p.drawRect(QRect(x + 2, 4, 4, 8));
}

QImage ToolBarStrip() {
  QImage image(5 * kButtonWidth, kButtonHeight, QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  QPainter p(&image);
  Sheet(p, 0);
  Folder(p, kButtonWidth);
  Disk(p, 2 * kButtonWidth);
  Help(p, 3 * kButtonWidth);
  Panel(p, 4 * kButtonWidth);
  return image;
}

template <typename Paint>
QImage PageIcon(int width, int height, Paint paint) {
  const int w = width > 0 ? width : 32, h = height > 0 ? height : 32;
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(w / 32.0, h / 32.0);
  paint(p);
  return image;
}

// The program page: a list of lines.
QImage ProgramIcon(int w, int h) {
  return PageIcon(w, h, [](QPainter& p) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(255, 255, 240));
    p.drawRect(QRect(5, 3, 22, 26));
    p.setPen(QPen(QColor(30, 70, 150), 2));
    for (int y = 9; y <= 23; y += 5) p.drawLine(9, y, 23, y);
  });
}

// The single-step page: an arrow from a point.
QImage SingleIcon(int w, int h) {
  return PageIcon(w, h, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 140, 40));
    p.drawEllipse(QRect(3, 13, 7, 7));
    p.drawRect(QRect(9, 15, 12, 3));
    p.drawPolygon(QPolygon({QPoint(20, 9), QPoint(29, 16), QPoint(20, 24)}));
  });
}

// The other-function page: a lamp beside a switch.
QImage OtherIcon(int w, int h) {
  return PageIcon(w, h, [](QPainter& p) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(210, 30, 30));
    p.drawEllipse(QRect(3, 9, 13, 13));
    p.setBrush(QColor(160, 160, 160));
    p.drawRoundedRect(QRect(19, 6, 9, 20), 3, 3);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRect(20, 8, 7, 8));
  });
}

}  // namespace

namespace resources {

void InstallFrameResources() {
  RegisterBitmapResource(IDR_MAINFRAME, [] { return ToolBarStrip(); });
  RegisterIconResource(IDI_PAGE_PROGRAM, [](int w, int h) { return ProgramIcon(w, h); });
  RegisterIconResource(IDI_PAGE_SINGLE, [](int w, int h) { return SingleIcon(w, h); });
  RegisterIconResource(IDI_PAGE_OTHER, [](int w, int h) { return OtherIcon(w, h); });
}

}  // namespace resources
