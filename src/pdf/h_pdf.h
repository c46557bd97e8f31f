#pragma once
// The PDF document writer: PDF 1.3 written object by object into a byte sink, with pages of a
// named paper size, the twelve standard Type 1 fonts (Windows-1252 text), filled and outlined
// rectangles and JPEG or TIFF images. Each page goes out when the next one begins; the page
// tree, document information, catalogue, cross-reference table and trailer when the document
// is closed. The output is a valid PDF only after Close.
//
// Lengths are millimetres from the page's top-left corner; the writer turns them into PDF
// points (72 per inch) from the bottom-left corner. Numbers are written in the C locale.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/sink.h"
#include "pdf/image.h"
#include "pdf/page_sizes.h"

namespace folio::pdf {

// The document's creation time, as the information dictionary records it.
struct Timestamp {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
Timestamp localTimeNow();

enum class Orientation { Portrait, Landscape };

// What NewPage changes; every absent entry keeps the current value.
struct PageSetup {
  std::optional<std::string_view> size = {};  // page-size name; the first entry it begins
  std::optional<PageSize> paper = {};         // or a size of its own, in inches
  std::optional<Orientation> orientation = {};
  std::optional<int> linesPerInch = {};
  std::optional<std::string_view> fontFamily = {};  // as for SetFont
  std::optional<int> fontStyle = {};
  std::optional<double> fontSize = {};
};

// The byte that starts a colour escape: it and red, green, blue follow in a text (AtSay) or
// make up a box colour (Box).
inline constexpr char kColourEscape = '\xFD';
std::string colourEscape(unsigned char red, unsigned char green, unsigned char blue);

// The cross-reference table gives every offset in ten digits: a PDF stops short of 10 GB.
inline constexpr std::uint64_t kMaxPdfBytes = 9'999'999'999;

class TPDF {
 public:
  // Starts a document in `sink` (the header line goes out at once). The sink must outlive the
  // writer. A document that would pass `maxBytes` is cut off there and fails.
  explicit TPDF(io::Sink& sink, Timestamp created = localTimeNow(),
                std::uint64_t maxBytes = kMaxPdfBytes);
  TPDF(const TPDF&) = delete;
  TPDF& operator=(const TPDF&) = delete;

  // Finishes the page in progress, if any, and begins a new one. Starts in Courier 10 points
  // on a portrait LETTER page.
  void NewPage(const PageSetup& setup = {});

  // Family "TIMES", "HELVETICA" or anything else for Courier, in any case; style 0 regular,
  // 1 bold, 2 italic, 3 bold italic; size in points. Selects the font for the texts to come.
  void SetFont(std::string_view family = "TIMES", int style = 0, double size = 10);

  // One text with its baseline starting at the point. A text that begins with a colour escape
  // is written in that colour, without the escape. An empty or all-blank text draws nothing and
  // is left out.
  void AtSay(std::string_view text, double top, double left);
  // The same, with the colour as red, green, blue bytes beside the text (no copy to prefix it).
  void Text(std::string_view rgb, std::string_view text, double top, double left);

  // A rectangle, shifted 0.5 mm to the right: with a shade above 0 filled in `colour` (a colour
  // escape) or, without one, in the grey of the shade percentage; with a border above 0
  // outlined in black by bars of that width inside the box. Corners may come in any order.
  void Box(double top, double left, double bottom, double right, double border = 0,
           double shade = 0, std::string_view colour = {});

  // One bar of a barcode, filled in `colour` (a colour escape), shifted 0.5 mm right as a box
  // is. Each edge is rounded on its own and the width taken between the rounded edges, so bars
  // and spaces that share an edge in millimetres share it in the file too; a run of bars in one
  // colour sets the colour once.
  void Bar(double top, double left, double bottom, double right, std::string_view colour);

  // A filled rectangle in `colour` (red, green, blue bytes), where it is given: no shift, no
  // border; edges rounded as a bar's.
  void Fill(double top, double left, double bottom, double right, std::string_view rgb);

  // Places a JPEG or TIFF file with its top-left corner at the point, height × width in size (a
  // 0 takes the image's own size from its resolution). Each file is read and embedded once,
  // however many pages show it; one that cannot be read or embedded is left out, said once on
  // stderr.
  void Image(const std::string& file, double top, double left, double height = 0, double width = 0);

  // Finishes the last page (a document without a page gets one empty page) and the document,
  // and finishes the sink. A failure, saying why as status() does, when the sink failed at any
  // point.
  Status Close();

  int pagesBegun() const { return pagesBegun_; }
  // The current page's height in millimetres.
  double pageHeightMm() const { return pageHeight_ * 25.4 / 72; }

  // How the writing has gone so far: a failure, in the sink's words or the size ceiling's, once
  // the document could not be written.
  Status status() const { return out_.status(); }

 private:
  struct DocumentFont {
    int index;  // 1 to 12
    int object;
  };
  struct DocumentImage {
    std::string file;
    int object;
    ImageInfo info;
    int maskObject = 0;  // its soft mask's, when it has one
  };
  struct Placement {
    std::string file;
    double top, left, height, width;  // points
  };

  // Texts in a row share one text object and are placed relative to the text before; the
  // object ends when a shape comes, and with the page.
  enum class Run { None, Text };
  void ensurePage();
  void enterRun(Run run);
  void setFill(std::string_view rgb);
  double pointsX(double mm) const;
  double pointsY(double mm) const;
  void appendRectangle(double x, double y, double width, double height);
  void appendEscaped(std::string_view text);

  // Writing objects (pdf_objects.cpp).
  void finishPage();
  void flushContent();
  void spillContent() {
    if (content_.size() >= kContentBlock) flushContent();
  }
  int resolveImage(const std::string& file);  // position in images_ + 1, or 0
  void writeResources(int number, const std::vector<int>& pageImages);
  void writeFont(const DocumentFont& font, int key);
  void writeImage(DocumentImage& image, int key);
  void writeSoftMask(const DocumentImage& image);
  void writeTrailer();
  void startObject(int number);
  void flushScratch();
  void spillScratch();

  io::LimitedSink limit_;
  io::CountingSink out_;
  Timestamp created_;
  std::string scratch_;  // object text on its way to the sink
  bool closed_ = false;

  // Current settings.
  int font_ = 9;  // Courier
  double fontSize_ = 10;
  int linesPerInch_ = 6;
  PageSize pageSize_;
  Orientation orientation_ = Orientation::Portrait;
  double pageWidth_ = 612;
  double pageHeight_ = 792;

  // The page being built.
  int pagesBegun_ = 0;
  int writtenFont_ = 0;  // font and size the content last set, 0 for none yet
  double writtenSize_ = 0;
  static constexpr std::size_t kContentBlock = 64 * 1024;  // content kept before it goes out
  std::string content_;
  bool streaming_ = false;      // the page's content stream has begun in the file
  std::uint64_t streamed_ = 0;  // and holds this many bytes
  std::string fill_;            // the fill colour the content is in: red, green, blue bytes
  Run run_ = Run::None;
  long long textX_ = 0, textY_ = 0;   // the text line's start, hundredths of a point
  double readerX_ = 0, readerY_ = 0;  // the same as a reader's sums hold it
  long long leading_ = 0;             // the text leading in force, hundredths of a point
  std::vector<int> pageFonts_;        // font indexes selected on the page, each once, in order
  std::vector<Placement> placed_;

  // The document.
  int highest_ = 1;         // highest object number written
  bool softMasks_ = false;  // an image has one: the document needs PDF 1.4
  int nextFree_ = 5;        // fonts and images take the numbers after it
  // By object number, and the pages' numbers: in blocks, so that growing them never holds the
  // old and the new copy at once.
  std::deque<std::uint64_t> offsets_;
  std::deque<int> pages_;
  std::vector<DocumentFont> fonts_;
  int fontKey_[13] = {};  // font index to its position in fonts_ + 1
  std::vector<DocumentImage> images_;
  std::vector<std::string> leftOut_;  // images that could not be embedded, said once
};

}  // namespace folio::pdf
