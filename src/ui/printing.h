#pragma once
// The desktop printers as the two printer back-ends use them: CUPS queues, a page canvas in
// millimetres from the paper's top-left corner (y before x, as the back-ends pass them), and
// documents that go to a queue or are recorded for a preview. Free of Qt: the layer over Qt
// PrintSupport (gui/qt/printing) is installed by the application; without it no desktop
// printer job can start. Texts are Windows-1252 bytes.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::gui {

using Rgb = std::array<int, 3>;

// The resolution pages are made for, as a printer's device units: a pen n units wide is n/600
// inch.
inline constexpr double kDeviceDpi = 600;

enum class Orientation { Portrait, Landscape };

// The printer and the settings a job changes for itself only; nullopt leaves a setting as
// the printer has it.
struct PageSetup {
  std::string printer;
  Orientation orientation = Orientation::Portrait;
  std::optional<int> paper;    // Windows paper-size number
  std::optional<int> bin;      // Windows paper-source number
  std::optional<int> quality;  // Windows print quality (DMRES_ level or dots per inch)
  int copies = 1;
  bool collate = false;
};

struct FontSpec {
  std::string face;
  double points = 10;
  bool bold = false;
  bool italic = false;
  double angle = 0;  // degrees, counter-clockwise
};

// Where a text's point lies on it: Windows places a text by its top edge unless an alignment
// that takes the baseline is in force.
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Baseline };
struct TextAnchor {
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
};

struct PenSpec {
  double width = 0;  // millimetres; 0 is the device's thinnest line
  Rgb colour{0, 0, 0};
};

// One page being drawn. Coordinates are millimetres from the paper's top-left corner.
class PageCanvas {
 public:
  virtual ~PageCanvas() = default;
  virtual void text(double y, double x, std::string_view text, const FontSpec& font,
                    const Rgb& colour, TextAnchor anchor) = 0;
  virtual void line(double y1, double x1, double y2, double x2, const PenSpec& pen) = 0;
  // The outline with the pen; the interior painted with `fill` when given, else left alone.
  // A rounded box's corners are quarter ellipses of the given full width and height.
  virtual void rectangle(double y1, double x1, double y2, double x2, const PenSpec& pen,
                         std::optional<Rgb> fill) = 0;
  virtual void roundRectangle(double y1, double x1, double y2, double x2, double cornerWidth,
                              double cornerHeight, const PenSpec& pen, std::optional<Rgb> fill) = 0;
  virtual void fillRectangle(double top, double left, double bottom, double right,
                             const Rgb& colour) = 0;
  // The image file (JPEG, TIFF, PNG, BMP) stretched to the box. One that is missing or does
  // not decode is left out, with a stderr line.
  virtual void picture(double y, double x, double height, double width,
                       const std::string& file) = 0;
};

enum class Destination { Printer, Preview };

struct DocumentSetup {
  PageSetup page;
  std::string title;  // the job's name on the printer
  Destination destination = Destination::Printer;
  double previewScale = 2;    // the preview's first zoom: the page fills the area times this
  std::string pageFileStamp;  // names the recorded page files; empty: the layer picks one
  std::string savePath;       // what saving from the preview proposes (a host path)
};

// A document between its start and its end. Pages alternate beginPage / endPage.
class PrintDocument : public PageCanvas {
 public:
  virtual void beginPage() = 0;
  virtual void endPage() = 0;
  // Printer: sends the document and returns once the scheduler has it. Preview: shows the
  // pages, modal, until the user closes the window, printing them on request. False when a
  // document could not be made or sent; failure() says why.
  virtual bool finish() = 0;
  virtual std::string failure() const = 0;
  // The preview's first zoom, when the caller sets it after the document began.
  virtual void setPreviewScale(double /*scale*/) {}
  // The height of the job's paper in its orientation, millimetres; 0 when it is not known.
  virtual double paperHeightMm() const { return 0; }
  // The page files of a preview, in page order (for the tests and for removal).
  virtual std::vector<std::string> pageFiles() const = 0;
};

// A document whose drawing calls go to the canvas of the page in progress.
class ForwardingDocument : public PrintDocument {
 public:
  void text(double y, double x, std::string_view text, const FontSpec& font, const Rgb& colour,
            TextAnchor anchor) override {
    page().text(y, x, text, font, colour, anchor);
  }
  void line(double y1, double x1, double y2, double x2, const PenSpec& pen) override {
    page().line(y1, x1, y2, x2, pen);
  }
  void rectangle(double y1, double x1, double y2, double x2, const PenSpec& pen,
                 std::optional<Rgb> fill) override {
    page().rectangle(y1, x1, y2, x2, pen, fill);
  }
  void roundRectangle(double y1, double x1, double y2, double x2, double cornerWidth,
                      double cornerHeight, const PenSpec& pen, std::optional<Rgb> fill) override {
    page().roundRectangle(y1, x1, y2, x2, cornerWidth, cornerHeight, pen, fill);
  }
  void fillRectangle(double top, double left, double bottom, double right,
                     const Rgb& colour) override {
    page().fillRectangle(top, left, bottom, right, colour);
  }
  void picture(double y, double x, double height, double width, const std::string& file) override {
    page().picture(y, x, height, width, file);
  }

 protected:
  virtual PageCanvas& page() = 0;
};

struct PrintDialogChoice {
  std::string printer;
  int copies = 1;
  bool collate = false;
};

class PrintingLayer {
 public:
  virtual ~PrintingLayer() = default;

  // The toolkit's print dialog, on `setup.printer` first; nullopt when it was cancelled or
  // closed. Headless: the given (else default) printer, said on stderr.
  virtual std::optional<PrintDialogChoice> printDialog(const PageSetup& setup) = 0;

  // The IPP media name of a Windows paper-size number; nullopt for a number of no known size.
  virtual std::optional<std::string> mediaName(int paper) = 0;

  // nullptr (with the reason in `failure`) when the document cannot be started.
  virtual std::unique_ptr<PrintDocument> startDocument(const DocumentSetup& setup,
                                                       std::string& failure) = 0;
};

// The layer in force, or nullptr when the program runs without one.
PrintingLayer* printingLayer();
void installPrintingLayer(PrintingLayer* layer);  // nullptr removes it

}  // namespace folio::gui
