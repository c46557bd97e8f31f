/*
 * Turns canvas calls into one byte string and back: each drawing method appends an op byte and
 * then its arguments, and replay reads them in the same order and repeats the calls on another
 * canvas. A record carries neither its length nor field names, so a put sequence, its case in
 * replay and the Reader must change together, or the bytes that follow are misread. saveTo writes
 * a signature before those bytes; load checks and strips it, then replays the rest on a canvas
 * that draws nothing before it hands the page out.
 */
#include "ui/page_recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/device_copy.h"

namespace folio::gui {
namespace {

// The newline is part of the signature: it ends the number, so a header ending in 10 does not
// match.
constexpr std::string_view kMagic = "FOLIOPRN-PAGE 1\n";

// Reads the calls back; a file cut short or of another kind throws, and load() says nullopt.
class Reader {
 public:
  // Keeps only a view, so the bytes must outlive the Reader and stay unchanged while it reads.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ == bytes_.size(); }

  std::uint8_t op() { return static_cast<std::uint8_t>(take(1)[0]); }
  double number() {
    double value;
    std::memcpy(&value, take(sizeof value).data(), sizeof value);
    return value;
  }
  // Braces evaluate their items from left to right, which keeps the three reads in the order the
  // channels were written.
  Rgb colour() { return {int(number()), int(number()), int(number())}; }
  PenSpec pen() {
    PenSpec pen;
    pen.width = number();
    pen.colour = colour();
    return pen;
  }
  std::optional<Rgb> fill() {
    if (op() == 0) return std::nullopt;
    return colour();
  }
  std::string_view text() {
    std::uint32_t size;
    std::memcpy(&size, take(sizeof size).data(), sizeof size);
    return take(size);
  }

 private:
  std::string_view take(size_t size) {
    // Compares with what is left, because pos_ + size could wrap. pos_ never passes the end, so
    // the subtraction cannot either: with 10 bytes and pos_ at 8, a size of 4 finds 2 left and
    // throws.
    if (bytes_.size() - pos_ < size) throw std::runtime_error("page file cut short");
    std::string_view part = bytes_.substr(pos_, size);
    pos_ += size;
    return part;
  }
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace

void PageRecording::put(Op op) { bytes_.push_back(static_cast<char>(op)); }

void PageRecording::put(double value) {
  char raw[sizeof value];
  std::memcpy(raw, &value, sizeof value);
  bytes_.append(raw, sizeof raw);
}

void PageRecording::put(const Rgb& colour) {
  for (int channel : colour) put(double(channel));
}

void PageRecording::put(const PenSpec& pen) {
  put(pen.width);
  put(pen.colour);
}

// A flag byte, then the colour only if there is one: 1 byte without a fill, 25 with three 8-byte
// channels.
void PageRecording::put(std::optional<Rgb> fill) {
  bytes_.push_back(fill ? 1 : 0);
  if (fill) put(*fill);
}

// The length goes first, as four raw bytes, so the text may hold any byte, zero included; "abc"
// takes 4 + 3 bytes.
void PageRecording::put(std::string_view text) {
  auto size = static_cast<std::uint32_t>(text.size());
  char raw[sizeof size];
  std::memcpy(raw, &size, sizeof size);
  bytes_.append(raw, sizeof raw);
  bytes_.append(text);
}

void PageRecording::text(double y, double x, std::string_view text, const FontSpec& font,
                         const Rgb& colour, TextAnchor anchor) {
  put(Op::Text);
  put(y);
  put(x);
  put(text);
  put(std::string_view(font.face));
  put(font.points);
  // Bold is bit 0 and italic bit 1, so both together give 3; replay tests the same bits.
  put(double((font.bold ? 1 : 0) | (font.italic ? 2 : 0)));
  put(font.angle);
  put(colour);
  put(double(static_cast<int>(anchor.horizontal)));
  put(double(static_cast<int>(anchor.vertical)));
}

void PageRecording::line(double y1, double x1, double y2, double x2, const PenSpec& pen) {
  put(Op::Line);
  for (double value : {y1, x1, y2, x2}) put(value);
  put(pen);
}

void PageRecording::rectangle(double y1, double x1, double y2, double x2, const PenSpec& pen,
                              std::optional<Rgb> fill) {
  put(Op::Rectangle);
  for (double value : {y1, x1, y2, x2}) put(value);
  put(pen);
  put(fill);
}

void PageRecording::roundRectangle(double y1, double x1, double y2, double x2, double cornerWidth,
                                   double cornerHeight, const PenSpec& pen,
                                   std::optional<Rgb> fill) {
  put(Op::RoundRectangle);
  for (double value : {y1, x1, y2, x2, cornerWidth, cornerHeight}) put(value);
  put(pen);
  put(fill);
}

void PageRecording::fillRectangle(double top, double left, double bottom, double right,
                                  const Rgb& colour) {
  put(Op::Fill);
  for (double value : {top, left, bottom, right}) put(value);
  put(colour);
}

void PageRecording::picture(double y, double x, double height, double width,
                            const std::string& file) {
  put(Op::Picture);
  for (double value : {y, x, height, width}) put(value);
  put(std::string_view(file));
}

void PageRecording::replay(PageCanvas& canvas) const {
  Reader in(bytes_);
  while (!in.atEnd()) {
    switch (static_cast<Op>(in.op())) {
      case Op::Text: {
        double y = in.number(), x = in.number();
        std::string_view text = in.text();
        FontSpec font;
        font.face = in.text();
        font.points = in.number();
        int style = int(in.number());
        font.bold = style & 1;
        font.italic = style & 2;
        font.angle = in.number();
        Rgb colour = in.colour();
        TextAnchor anchor{static_cast<HAlign>(int(in.number())),
                          static_cast<VAlign>(int(in.number()))};
        canvas.text(y, x, text, font, colour, anchor);
        break;
      }
      case Op::Line: {
        double y1 = in.number(), x1 = in.number(), y2 = in.number(), x2 = in.number();
        canvas.line(y1, x1, y2, x2, in.pen());
        break;
      }
      case Op::Rectangle: {
        double y1 = in.number(), x1 = in.number(), y2 = in.number(), x2 = in.number();
        // Read into a local before the call: the order in which arguments are evaluated is not
        // fixed, and the pen's bytes come before the fill's.
        PenSpec pen = in.pen();
        canvas.rectangle(y1, x1, y2, x2, pen, in.fill());
        break;
      }
      case Op::RoundRectangle: {
        double y1 = in.number(), x1 = in.number(), y2 = in.number(), x2 = in.number();
        double width = in.number(), height = in.number();
        PenSpec pen = in.pen();
        canvas.roundRectangle(y1, x1, y2, x2, width, height, pen, in.fill());
        break;
      }
      case Op::Fill: {
        double top = in.number(), left = in.number(), bottom = in.number(), right = in.number();
        canvas.fillRectangle(top, left, bottom, right, in.colour());
        break;
      }
      case Op::Picture: {
        double y = in.number(), x = in.number(), height = in.number(), width = in.number();
        canvas.picture(y, x, height, width, std::string(in.text()));
        break;
      }
      // Without a stored length an unknown call cannot be skipped, so reading stops here.
      default: throw std::runtime_error("unknown call in page file");
    }
  }
}

bool PageRecording::saveTo(int fd) const {
  auto written = platform::writeAll(fd, kMagic);
  if (written.stage == platform::DeviceCopyResult::Stage::Done)
    written = platform::writeAll(fd, bytes_);
  const bool ok = written.stage == platform::DeviceCopyResult::Stage::Done;
  // close runs whether or not the writes succeeded, so the caller must not close the descriptor
  // again. A failed close after good writes counts as a failure too, since some file systems
  // report a write error only then; errno is the one close set.
  if (::close(fd) != 0 && ok) return false;
  // Set after close, which could otherwise replace the error of the write.
  if (!ok) errno = written.error;
  return ok;
}

std::optional<PageRecording> PageRecording::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!std::string_view(all).starts_with(kMagic)) return std::nullopt;
  PageRecording page;
  // bytes_ must begin at an op byte, as in a fresh recording. A file with nothing but the
  // signature becomes an empty page.
  all.erase(0, kMagic.size());
  page.bytes_ = std::move(all);
  // Check the whole file once, so that a page that loads also replays.
  NullCanvas nothing;
  // The Reader and replay report damage as runtime_error, which ends here as nullopt instead of
  // reaching the caller.
  try {
    page.replay(nothing);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  return page;
}

}  // namespace folio::gui
