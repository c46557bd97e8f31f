#pragma once
// A page as a list of canvas calls: what a preview shows, saves and prints is the page drawn
// again from the same calls, so the paper gets exactly what the screen showed. A recording
// keeps to one page file of its own format ("FOLIOPRN-PAGE 1" and the calls in binary, in the
// byte order of the machine that wrote it: the files never leave it).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/printing.h"

namespace folio::gui {

// Draws nothing: the canvas between pages, and where a page is only checked.
class NullCanvas final : public PageCanvas {
 public:
  void text(double, double, std::string_view, const FontSpec&, const Rgb&, TextAnchor) override {}
  void line(double, double, double, double, const PenSpec&) override {}
  void rectangle(double, double, double, double, const PenSpec&, std::optional<Rgb>) override {}
  void roundRectangle(double, double, double, double, double, double, const PenSpec&,
                      std::optional<Rgb>) override {}
  void fillRectangle(double, double, double, double, const Rgb&) override {}
  void picture(double, double, double, double, const std::string&) override {}
};

class PageRecording final : public PageCanvas {
 public:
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

  // Draws the recorded calls on `canvas`, in order.
  void replay(PageCanvas& canvas) const;

  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }

  // Writes the page to the open descriptor (closed afterwards); false with errno on failure.
  bool saveTo(int fd) const;
  // nullopt when the file cannot be read or is not a page file.
  static std::optional<PageRecording> load(const std::string& path);

 private:
  enum class Op : std::uint8_t { Text = 1, Line, Rectangle, RoundRectangle, Fill, Picture };
  void put(Op op);
  void put(double value);
  void put(const Rgb& colour);
  void put(const PenSpec& pen);
  void put(std::optional<Rgb> fill);
  void put(std::string_view text);

  std::string bytes_;
};

}  // namespace folio::gui
