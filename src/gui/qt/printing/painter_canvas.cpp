/*
 * Draws a report page through a QPainter. Positions come as row before column in millimetres and
 * are scaled to device pixels just before Qt sees them. Outlined shapes and texts set the pen they
 * need on each call, since they share the painter's state. The last font is kept between calls,
 * because building one with its metrics for each text would be wasted work.
 */
#include "gui/qt/printing/painter_canvas.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <map>

#include "gui/qt/text.h"
#include "platform/diagnostics.h"

namespace folio::gui {
namespace {

QColor colourOf(const Rgb& rgb) {
  return QColor(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255));
}

}  // namespace

QString fromCp1252(std::string_view text) {
  QString result = toQt(text);
  // A NUL in a report has always been drawn as "?".
  if (text.find('\0') != std::string_view::npos) result.replace(QChar(u'\0'), QChar(u'?'));
  return result;
}

const QImage* cachedImage(const std::string& file) {
  static std::map<std::string, QImage> images;  // a null image: the file was tried and failed
  auto found = images.find(file);
  if (found == images.end()) {
    QImageReader reader(QString::fromLocal8Bit(file.c_str()));
    QImage image = reader.read();
    if (image.isNull())
      platform::diagnostic(file + ": la imagen no se pudo leer (" +
                           reader.errorString().toStdString() + "); se omite");
    // A failed read is stored too, so its message appears once per file. Map nodes stay put when
    // others are added, so pointers already returned remain valid.
    found = images.emplace(file, std::move(image)).first;
  }
  return found->second.isNull() ? nullptr : &found->second;
}

// An inch is 25.4 mm: at 254 dpi the scale is 10 pixels per millimetre.
PainterCanvas::PainterCanvas(QPainter& painter, double dpi, QSizeF pageMm)
    : painter_(painter), scale_(dpi / 25.4), pageMm_(pageMm) {
  painter_.setBackgroundMode(Qt::TransparentMode);
}

QRectF PainterCanvas::box(double y1, double x1, double y2, double x2) const {
  // Normalizing lets the corners come in either order.
  return QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))).normalized();
}

void PainterCanvas::usePen(const PenSpec& pen) {
  // Width 0 is Qt's cosmetic pen: one device pixel, the thinnest the device draws.
  QPen qpen(colourOf(pen.colour));
  qpen.setWidthF(px(pen.width));
  qpen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(qpen);
}

const PainterCanvas::DeviceFont& PainterCanvas::fontFor(const FontSpec& wanted) {
  // The angle is left out because text() turns the painter, not the font. The returned reference
  // holds until a call with another font replaces the entry.
  if (lastFont_ && wanted.face == lastSpec_.face && wanted.points == lastSpec_.points &&
      wanted.bold == lastSpec_.bold && wanted.italic == lastSpec_.italic)
    return *lastFont_;
  QFont font(fromCp1252(wanted.face));
  font.setPointSizeF(wanted.points > 0 ? wanted.points : 1);
  font.setBold(wanted.bold);
  font.setItalic(wanted.italic);
  font.setKerning(false);  // a report's columns line up character by character
  QFont onDevice(font, painter_.device());
  lastFont_.emplace(DeviceFont{onDevice, QFontMetricsF(onDevice, painter_.device())});
  lastSpec_ = wanted;
  return *lastFont_;
}

void PainterCanvas::text(double y, double x, std::string_view text, const FontSpec& wanted,
                         const Rgb& colour, TextAnchor anchor) {
  if (y < 0 || y > pageMm_.height() || x > pageMm_.width()) {
    // Only the first such row is kept until it is collected; the text itself is not drawn.
    if (!outside_) outside_ = y;
    return;
  }
  const DeviceFont& font = fontFor(wanted);
  const QString string = fromCp1252(text);
  painter_.setFont(font.font);
  painter_.setPen(colourOf(colour));
  QPointF at(0, 0);
  // Qt draws from the baseline, so a top anchor moves the text down by the ascent.
  if (anchor.vertical == VAlign::Top) at.setY(font.metrics.ascent());
  if (anchor.horizontal != HAlign::Left) {
    double width = font.metrics.horizontalAdvance(string);
    // A width of 80 pixels shifts right-anchored text by -80 and centred text by -40.
    at.setX(anchor.horizontal == HAlign::Right ? -width : -width / 2);
  }
  if (wanted.angle == 0) {
    painter_.drawText(at + QPointF(px(x), px(y)), string);
    return;
  }
  painter_.save();
  painter_.translate(px(x), px(y));
  // Qt turns clockwise for positive angles, hence the sign. The origin is already at the anchor,
  // so the text turns about that point.
  painter_.rotate(-wanted.angle);
  painter_.drawText(at, string);
  painter_.restore();
}

void PainterCanvas::line(double y1, double x1, double y2, double x2, const PenSpec& pen) {
  usePen(pen);
  painter_.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void PainterCanvas::rectangle(double y1, double x1, double y2, double x2, const PenSpec& pen,
                              std::optional<Rgb> fill) {
  usePen(pen);
  // The brush stays on the painter, so an unfilled shape must clear the one before it.
  painter_.setBrush(fill ? QBrush(colourOf(*fill)) : QBrush(Qt::NoBrush));
  painter_.drawRect(box(y1, x1, y2, x2));
}

void PainterCanvas::roundRectangle(double y1, double x1, double y2, double x2, double cornerWidth,
                                   double cornerHeight, const PenSpec& pen,
                                   std::optional<Rgb> fill) {
  usePen(pen);
  painter_.setBrush(fill ? QBrush(colourOf(*fill)) : QBrush(Qt::NoBrush));
  // Qt wants radii, so the full corner sizes are halved: 4 mm wide gives a 2 mm radius.
  painter_.drawRoundedRect(box(y1, x1, y2, x2), px(cornerWidth) / 2, px(cornerHeight) / 2,
                           Qt::AbsoluteSize);
}

void PainterCanvas::fillRectangle(double top, double left, double bottom, double right,
                                  const Rgb& colour) {
  painter_.fillRect(box(top, left, bottom, right), colourOf(colour));
}

void PainterCanvas::picture(double y, double x, double height, double width,
                            const std::string& file) {
  // The image is stretched to the box, whatever its own proportions.
  if (const QImage* image = cachedImage(file))
    painter_.drawImage(box(y, x, y + height, x + width), *image);
}

// Reading also clears the row, so the next call reports only later texts.
std::optional<double> PainterCanvas::takeOutsideText() { return std::exchange(outside_, {}); }

}  // namespace folio::gui
