#pragma once
// What the fuzz targets share: a Ui that answers every box and dialog at once without a word,
// a scratch folder of the process's own, and the input cut into pieces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/recording_ui.h"

namespace folio::fuzz {

// The Ui the targets run under: every box recorded and forgotten, dialogs take their default.
testing::RecordingUi& quietUi();

// A folder for the files a target needs (reports, documents), made once per process; the
// engine's documents go there too (XDG_DOCUMENTS_DIR, TMPDIR, FOLIOPRN_ROOT).
const std::string& scratchFolder();

// `bytes` written whole to `name` in the scratch folder; its path.
std::string scratchFile(std::string_view name, std::string_view bytes);

// `report` printed as the program prints it (IMPRIME) with the option string `options`, at
// `charSize` points, into the document `document` of the scratch folder.
void printReport(std::string_view options, std::string_view report, double charSize,
                 std::string_view document);

// The input as bytes, with a way to take a leading selector byte off it.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}
  // The first byte (0 when there is none), taken off the input.
  unsigned char take() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  // Up to the first byte `separator` (taken off with it), or everything.
  std::string_view until(char separator) {
    const std::size_t at = rest_.find(separator);
    std::string_view piece = rest_.substr(0, at);
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return piece;
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace folio::fuzz
