// The writer's file side: a finished page becomes its page, resources, content and length
// objects plus the fonts and images it used first; Close adds the page tree, information,
// catalogue, outlines, cross-reference table and trailer. Offsets come from the counting sink.
#include <algorithm>

#include "pdf/h_pdf.h"
#include "pdf/pdf_number.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"

namespace folio::pdf {
namespace {

// Indexed by DocumentFont::index, so the order is fixed; the empty entry 0 lets the real fonts
// count from 1.
constexpr std::string_view kFontNames[13] = {"",
                                             "Times-Roman",
                                             "Times-Bold",
                                             "Times-Italic",
                                             "Times-BoldItalic",
                                             "Helvetica",
                                             "Helvetica-Bold",
                                             "Helvetica-Oblique",
                                             "Helvetica-BoldOblique",
                                             "Courier",
                                             "Courier-Bold",
                                             "Courier-Oblique",
                                             "Courier-BoldOblique"};

// Indexed by the value of ImageColourSpace, so the order must follow the enum. Indexed has no name
// here because writeImage spells it out with its palette.
constexpr std::string_view kColourSpaceNames[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK"};

// "N 0 R" after a blank.
void appendReference(std::string& out, int number) {
  out += ' ';
  appendWhole(out, static_cast<unsigned>(number));
  out += " 0 R";
}

// A label, then a whole number.
void appendLabelled(std::string& out, std::string_view label, std::uint64_t number) {
  out += label;
  appendWhole(out, number);
}

// Pads to two places, 7 as "07", and drops anything above the tens.
void appendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

// Must run before any byte of the object is appended, since it takes the current position as the
// object's offset. Numbers do not arrive in file order (a page's content comes before the page
// object), so the table grows to whatever number is asked for.
void TPDF::startObject(int number) {
  if (offsets_.size() <= static_cast<std::size_t>(number)) offsets_.resize(number + 1, 0);
  // Bytes still waiting in scratch_ count too: with 1000 written and 40 waiting, the object starts
  // at 1040.
  offsets_[number] = out_.count() + scratch_.size();
  appendWhole(scratch_, static_cast<unsigned>(number));
  scratch_ += " 0 obj";
}

// Anything written straight to out_ needs this call first, or it would overtake the text waiting
// here and make the recorded offsets wrong.
void TPDF::flushScratch() {
  out_.write(scratch_);
  scratch_.clear();
}

// The page tree and the cross-reference table go out in blocks, not held whole.
void TPDF::spillScratch() {
  if (scratch_.size() >= kContentBlock) flushScratch();
}

// The page's content stream is its first object in the file: it goes out as the page is
// written (flushContent), so that a page of many bars does not sit in memory. The page object,
// its resources, its images' placements and the stream's length follow when the page ends.
void TPDF::flushContent() {
  // The first block of a page opens its stream. The numbers are counted from highest_, which
  // therefore has to stay put until finishPage ends: +1 page, +2 resources, +3 content, +4 length.
  if (!streaming_) {
    // The leading line end of the content is the one the stream keyword needs.
    startObject(highest_ + 3);
    // The length is a reference because the total is not known until the last block has gone out.
    scratch_ += " << /Length";
    appendReference(scratch_, highest_ + 4);
    scratch_ += " >>\r\nstream";
    flushScratch();
    streaming_ = true;
  }
  out_.write(content_);
  streamed_ += content_.size();
  content_.clear();
}

// Ends the current page and sets the numbering up for the next. With highest_ at 9 the page is
// object 10, its resources 11, content 12 and length 13; placements, fonts and images take numbers
// from nextFree_ above those.
void TPDF::finishPage() {
  int page = highest_ + 1;
  int lengthObject = page + 3;
  enterRun(Run::None);
  // Also opens the stream when no block went out earlier, so even a short or empty page gets its
  // content object.
  flushContent();
  scratch_ += "\r\nendstream\r\nendobj\r\n";

  // Images paint first, under all texts and boxes of the page: their placements are a stream
  // of their own, first in the page's contents.
  std::vector<int> pageImages;
  std::string placements;
  for (const auto& placed : placed_) {
    // The key is the image's place in images_ counted from 1; 0 means it could not be read, and
    // the page goes on without it.
    int key = resolveImage(placed.file);
    if (!key) continue;
    // An image placed twice is painted twice but named once in the resources.
    if (std::ranges::find(pageImages, key) == pageImages.end()) pageImages.push_back(key);
    const ImageInfo& info = images_[key - 1].info;
    // A zero width or height means the natural size, each on its own: 300 pixels at 150 dpi give
    // 300 / 150 * 72 = 144 points.
    double width = placed.width ? placed.width : info.width / info.dpiX * 72;
    double height = placed.height ? placed.height : info.height / info.dpiY * 72;
    // Each placement sits between q and Q, or its cm matrix would carry over to the next image.
    placements += "\r\nq\r\n";
    appendFixed(placements, width);
    placements += " 0 0 ";
    appendFixed(placements, height);
    placements += ' ';
    appendFixed(placements, placed.left);
    placements += ' ';
    // PDF measures up from the bottom edge, placements down from the top: on a page 792 high, top
    // 36 and height 100 put the lower edge at 656.
    appendFixed(placements, pageHeight_ - placed.top - height);
    placements += " cm\r\n/Image";
    appendWhole(placements, static_cast<unsigned>(key));
    placements += " Do\r\nQ";
  }
  // Taken after the loop, as resolveImage may have drawn numbers from nextFree_ for new images and
  // their masks.
  const int placementObject = placements.empty() ? 0 : ++nextFree_;

  startObject(page);
  scratch_ += "\r\n<<\r\n/Type /Page /Parent 1 0 R\r\n/Resources";
  appendReference(scratch_, page + 1);
  scratch_ += "\r\n/MediaBox [ 0 0 ";
  appendFixed(scratch_, pageWidth_);
  scratch_ += ' ';
  appendFixed(scratch_, pageHeight_);
  scratch_ += " ]\r\n/Contents";
  if (placementObject) {
    scratch_ += " [";
    appendReference(scratch_, placementObject);
    appendReference(scratch_, page + 2);
    scratch_ += " ]";
  } else {
    appendReference(scratch_, page + 2);
  }
  scratch_ += "\r\n>>\r\nendobj\r\n";
  // The order of this list becomes the order of the pages in the page tree.
  pages_.push_back(page);
  writeResources(page + 1, pageImages);

  startObject(lengthObject);
  scratch_ += "\r\n";
  appendWhole(scratch_, streamed_);
  scratch_ += "\r\nendobj\r\n";

  int last = std::max(lengthObject, placementObject);
  if (placementObject) {
    startObject(placementObject);
    appendLabelled(scratch_, " << /Length ", placements.size());
    scratch_ += " >>\r\nstream";
    scratch_ += placements;
    scratch_ += "\r\nendstream\r\nendobj\r\n";
  }
  // A number above lengthObject was given out during this page; fonts from earlier pages have
  // lower ones and are in the file already.
  for (std::size_t k = 0; k < fonts_.size(); ++k)
    if (fonts_[k].object > lengthObject) {
      writeFont(fonts_[k], static_cast<int>(k + 1));
      last = std::max(last, fonts_[k].object);
    }
  // The same test picks out the images first used here, whose data is still held in memory.
  for (std::size_t k = 0; k < images_.size(); ++k)
    if (images_[k].object > lengthObject) {
      writeImage(images_[k], static_cast<int>(k + 1));
      last = std::max({last, images_[k].object, images_[k].maskObject});
    }
  flushScratch();

  highest_ = last;
  // Leaves four numbers for the next page's own objects: with last at 13 they are 14 to 17, and
  // the first new font or image gets 18.
  nextFree_ = last + 4;
  streaming_ = false;
  streamed_ = 0;
}

// Finds an image by its file name, reading it on first use only. A failure is remembered in
// leftOut_, so a bad logo on every page is read and reported once.
int TPDF::resolveImage(const std::string& file) {
  for (std::size_t k = 0; k < images_.size(); ++k)
    if (images_[k].file == file) return static_cast<int>(k + 1);
  if (std::ranges::find(leftOut_, file) != leftOut_.end()) return 0;

  ImageResult result = readImage(file);
  if (!result.image) {
    leftOut_.push_back(file);
    platform::diagnostic("imagen omitida, " + platform::utf8ToAnsi(file) + ": " + result.problem);
    return 0;
  }
  // Numbers are reserved now but the objects are written at the end of finishPage, after the page
  // that refers to them.
  const int object = ++nextFree_;
  const int mask = result.image->softMask.empty() ? 0 : ++nextFree_;
  softMasks_ = softMasks_ || mask != 0;
  images_.push_back({file, object, std::move(*result.image), mask});
  return static_cast<int>(images_.size());
}

// The names made here, such as /Fo2 or /Image1, have to match those the content and placement
// streams use; both come from the same keys.
void TPDF::writeResources(int number, const std::vector<int>& pageImages) {
  startObject(number);
  scratch_ +=
      "\r\n<<\r\n/ColorSpace << /DeviceRGB /DeviceGray >>\r\n"
      "/ProcSet [ /PDF /Text /ImageB /ImageC ]";
  if (!pageFonts_.empty()) {
    scratch_ += "\r\n/Font\r\n<<";
    for (int font : pageFonts_) {
      int key = fontKey_[font];
      scratch_ += "\r\n/Fo";
      appendWhole(scratch_, static_cast<unsigned>(key));
      appendReference(scratch_, fonts_[key - 1].object);
    }
    scratch_ += "\r\n>>";
  }
  if (!pageImages.empty()) {
    scratch_ += "\r\n/XObject\r\n<<";
    for (int key : pageImages) {
      scratch_ += "\r\n/Image";
      appendWhole(scratch_, static_cast<unsigned>(key));
      appendReference(scratch_, images_[key - 1].object);
    }
    scratch_ += "\r\n>>";
  }
  scratch_ += "\r\n>>\r\nendobj\r\n";
}

void TPDF::writeFont(const DocumentFont& font, int key) {
  startObject(font.object);
  scratch_ += "\r\n<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Name /Fo";
  appendWhole(scratch_, static_cast<unsigned>(key));
  scratch_ += "\r\n/BaseFont /";
  scratch_ += kFontNames[font.index];
  scratch_ += "\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n";
}

// The dictionary goes through scratch_, the data straight to the sink. kFilters is indexed by the
// value of ImageFilter, and its empty first entry leaves the filter array empty.
void TPDF::writeImage(DocumentImage& image, int key) {
  static constexpr std::string_view kFilters[] = {"", " /DCTDecode", " /FlateDecode",
                                                  " /LZWDecode"};
  const ImageInfo& info = image.info;
  startObject(image.object);
  scratch_ += "\r\n<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Name /Image";
  appendWhole(scratch_, static_cast<unsigned>(key));
  scratch_ += "\r\n/Filter [";
  scratch_ += kFilters[static_cast<int>(info.filter)];
  scratch_ += " ]";
  // Predictor 2 stores differences between neighbouring pixels, so the reader needs the row's
  // layout to undo them.
  if (info.predictor == 2) {
    appendLabelled(scratch_, "\r\n/DecodeParms [ << /Predictor 2 /Colors ",
                   static_cast<unsigned>(info.components));
    appendLabelled(scratch_, " /BitsPerComponent ", static_cast<unsigned>(info.bitsPerComponent));
    appendLabelled(scratch_, " /Columns ", static_cast<unsigned>(info.width));
    scratch_ += " >> ]";
  }
  appendLabelled(scratch_, "\r\n/Width ", static_cast<unsigned>(info.width));
  appendLabelled(scratch_, "\r\n/Height ", static_cast<unsigned>(info.height));
  appendLabelled(scratch_, "\r\n/BitsPerComponent ", static_cast<unsigned>(info.bitsPerComponent));
  scratch_ += "\r\n/ColorSpace ";
  if (info.colourSpace == ImageColourSpace::Indexed) {
    scratch_ += "[ /Indexed /DeviceRGB ";
    // The highest index, not the count: 48 palette bytes are 16 colours, so 15. The palette must
    // hold at least one colour.
    appendWhole(scratch_, info.palette.size() / 3 - 1);
    scratch_ += " <";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char byte : info.palette) {
      scratch_ += kHex[byte >> 4];
      scratch_ += kHex[byte & 15];
    }
    scratch_ += "> ]";
  } else {
    scratch_ += '/';
    scratch_ += kColourSpaceNames[static_cast<int>(info.colourSpace)];
  }
  // One reversed range for each component turns the stored values back, so CMYK gets four pairs.
  if (info.inverted) {
    scratch_ += "\r\n/Decode [";
    for (int i = 0; i < info.components; ++i) scratch_ += " 1 0";
    scratch_ += " ]";
  }
  if (image.maskObject) {
    scratch_ += "\r\n/SMask";
    appendReference(scratch_, image.maskObject);
  }
  appendLabelled(scratch_, "\r\n/Length ", info.data.size());
  scratch_ += "\r\n>>\r\nstream\r\n";
  flushScratch();
  out_.write(info.data);
  scratch_ += "\r\nendstream\r\nendobj\r\n";
  if (image.maskObject) writeSoftMask(image);
  // Swapping gives the memory back, which clear() need not do. The size and resolution stay, for
  // later placements of the image.
  std::string().swap(image.info.data);  // embedded once; later pages only refer to it
  std::string().swap(image.info.softMask);
}

// The alpha of an image: grey samples, one per pixel, how much of the image shows.
void TPDF::writeSoftMask(const DocumentImage& image) {
  // The samples must already be deflated, and the mask takes the image's own width and height.
  const ImageInfo& info = image.info;
  startObject(image.maskObject);
  scratch_ += "\r\n<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Filter [ /FlateDecode ]";
  appendLabelled(scratch_, "\r\n/Width ", static_cast<unsigned>(info.width));
  appendLabelled(scratch_, "\r\n/Height ", static_cast<unsigned>(info.height));
  scratch_ += "\r\n/BitsPerComponent 8\r\n/ColorSpace /DeviceGray";
  appendLabelled(scratch_, "\r\n/Length ", info.softMask.size());
  scratch_ += "\r\n>>\r\nstream\r\n";
  flushScratch();
  out_.write(info.softMask);
  scratch_ += "\r\nendstream\r\nendobj\r\n";
}

// A second call writes nothing and returns the sink's status. The last page has to be finished
// before the trailer, which relies on its entry in pages_ and on the final highest_.
Status TPDF::Close() {
  if (closed_) return out_.status();
  if (pagesBegun_ == 0) NewPage();  // readers refuse a document without pages
  finishPage();
  writeTrailer();
  closed_ = true;
  return out_.finish();
}

void TPDF::writeTrailer() {
  // Object 1 is named as parent by each page but written last, when all the page numbers are
  // known.
  startObject(1);
  appendLabelled(scratch_, "\r\n<<\r\n/Type /Pages /Count ", pages_.size());
  scratch_ += "\r\n/Kids [";
  for (int page : pages_) {
    appendReference(scratch_, page);
    spillScratch();
  }
  scratch_ += " ]\r\n>>\r\nendobj\r\n";

  // The numbers finishPage left for a next page are free to use: with highest_ at 13, information
  // is 14, catalogue 15, outlines 16, and size 17.
  int info = highest_ + 1;
  startObject(info);
  scratch_ +=
      "\r\n<<\r\n/Producer ()\r\n/Title ()\r\n/Author ()\r\n/Creator ()\r\n/Subject ()\r\n"
      "/Keywords ()\r\n/CreationDate (D:";
  appendWhole(scratch_, static_cast<unsigned>(std::clamp(created_.year, 0, 9999)));
  for (int part : {created_.month, created_.day, created_.hour, created_.minute, created_.second})
    appendTwoDigits(scratch_, part);
  scratch_ += ")\r\n>>\r\nendobj\r\n";

  int catalogue = info + 1;
  startObject(catalogue);
  scratch_ += "\r\n<< /Type /Catalog /Pages 1 0 R /Outlines";
  appendReference(scratch_, catalogue + 1);
  // The header said 1.3 before any image was read; a soft mask is of 1.4.
  if (softMasks_) scratch_ += " /Version /1.4";
  scratch_ += " >>\r\nendobj\r\n";
  startObject(catalogue + 1);
  scratch_ += "\r\n<< /Type /Outlines /Count 0 >>\r\nendobj\r\n";

  int size = catalogue + 2;
  scratch_ += "\r\n";
  // Taken after the line end, so that startxref points at the "x" of xref itself.
  std::uint64_t xref = out_.count() + scratch_.size();
  appendLabelled(scratch_, "xref\r\n0 ", static_cast<unsigned>(size));
  // Entry 0 heads the list of free objects. Each entry is exactly 20 bytes with its line end,
  // because readers find them by multiplication.
  scratch_ += "\r\n0000000000 65535 f\r\n";
  // An entry's place in the table is its object number, so a number never started would show
  // offset 0.
  for (int number = 1; number < size; ++number) {
    appendOffset(scratch_, offsets_[number]);
    scratch_ += " 00000 n\r\n";
    spillScratch();
  }
  appendLabelled(scratch_, "trailer << /Size ", static_cast<unsigned>(size));
  scratch_ += " /Root";
  appendReference(scratch_, catalogue);
  scratch_ += " /Info";
  appendReference(scratch_, info);
  appendLabelled(scratch_, " >>\r\nstartxref\r\n", xref);
  scratch_ += "\r\n%%EOF\r\n";
  flushScratch();
}

}  // namespace folio::pdf
