#pragma once
// The page canvas over a QPainter: millimetres become device pixels at the device's own
// resolution, so the same calls make the printed page, the preview and a saved PNG alike.
// Fonts are asked for by face through fontconfig, which gives the metric-compatible Liberation
// faces for Courier New, Arial and Times New Roman.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSizeF>

#include "ui/printing.h"

namespace folio::gui {

class PainterCanvas final : public PageCanvas {
 public:
  // `painter` is active on a device of `dpi` dots per inch showing a page of `pageMm`.
  PainterCanvas(QPainter& painter, double dpi, QSizeF pageMm);

  void text(double y, double x, std::string_view text, const FontSpec& font, const Rgb& colour,
            TextAnchor anchor) override;
  void line(double y1, double x1, double y2, double x2, const PenSpec& pen) override;
  void rectangle(double y1, double x1, double y2, double x2, const PenSpec& pen,
                 std::optional<Rgb> fill) override;
  void roundRectangle(double y1, double x1, double y2, double x2, double cornerWidth,
                      double cornerHeight, const PenSpec& pen, std::optional<Rgb> fill) override;
  void fillRectangle(double top, double left, double bottom, double right,
                     const Rgb& colour) override;
  void picture(double y, double x, double height, double width, const std::string& file) override;

  // The first text that fell outside the paper since the last call, as its row in millimetres;
  // nullopt when none did.
  std::optional<double> takeOutsideText();

 private:
  double px(double mm) const { return mm * scale_; }
  QRectF box(double y1, double x1, double y2, double x2) const;
  void usePen(const PenSpec& pen);
  // A font ready for the device, with its metrics, which anchored texts measure by.
  struct DeviceFont {
    QFont font;
    QFontMetricsF metrics;
  };
  const DeviceFont& fontFor(const FontSpec& wanted);

  QPainter& painter_;
  double scale_;  // device pixels per millimetre
  QSizeF pageMm_;
  FontSpec lastSpec_;
  std::optional<DeviceFont> lastFont_;
  std::optional<double> outside_;
};

// Cp1252 bytes as a QString for the page, where a NUL shows as "?".
QString fromCp1252(std::string_view text);

// Decoded once per file and run, so a logo on every page is read once.
const QImage* cachedImage(const std::string& file);

}  // namespace folio::gui
