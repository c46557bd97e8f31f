// Images as poppler sees them once embedded: pdfimages for what was embedded, pdftoppm for
// what a reader paints. The fixtures under fixtures/ are small files made by ImageMagick; the
// TIFF cases ImageMagick does not write are built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "pdf/h_pdf.h"
#include "pdf/pdf_peers.h"
#include "support/temp_dir.h"

namespace folio::pdf {
namespace {

using testing::TempDir;
using Rgb = std::array<int, 3>;

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};
constexpr Rgb kCyanMagenta{46, 49, 145};  // how poppler paints the inks ImageMagick gives blue

std::string fixture(const std::string& name) {
  return std::string(FOLIOPRN_SOURCE_DIR) + "/tests/pdf/fixtures/" + name;
}

// One page with the image 80 × 40 mm at 10 mm from the top-left corner, and a line of text.
std::filesystem::path pageWithImage(const TempDir& dir, const std::string& image,
                                    const std::string& name = "image.pdf") {
  io::MemorySink sink;
  TPDF pdf(sink);
  pdf.NewPage();
  pdf.Image(image, 10, 10, 40, 80);
  pdf.AtSay(colourEscape(0, 0, 0) + "below the image", 70, 10);
  EXPECT_TRUE(pdf.Close());
  return dir.write(name, sink.data());
}

// At 72 dpi a pixel is a point: the left half's middle lies at 30 mm, the right half's at
// 70 mm, both 30 mm down.
constexpr int kLeftX = 85, kRightX = 198, kMiddleY = 85;

void expectNear(const Rgb& got, const Rgb& want, const std::string& what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(got[i], want[i], 48)
        << what << " channel " << i << " is " << got[0] << "," << got[1] << "," << got[2];
}

struct Embedded {
  const char* file;
  const char* colour;  // pdfimages' words
  const char* components;
  const char* bits;
  const char* encoding;
  Rgb left, right;
};

class EmbeddedImage : public ::testing::TestWithParam<Embedded> {};

TEST_P(EmbeddedImage, IsEmbeddedWithItsColourModelAndPaintsRight) {
  const Embedded& c = GetParam();
  TempDir dir;
  auto pdf = pageWithImage(dir, fixture(c.file));
  testing::expectQpdfClean(pdf);
  auto images = testing::pdfImages(pdf);
  ASSERT_GE(images.size(), 1u);  // a soft mask is a row of its own, after its image
  const auto& row = images[0];   // page num type width height color comp bpc enc ...
  ASSERT_GE(row.size(), 9u);
  EXPECT_EQ(row[3], "16");
  EXPECT_EQ(row[4], "8");
  EXPECT_EQ(row[5], c.colour);
  EXPECT_EQ(row[6], c.components);
  EXPECT_EQ(row[7], c.bits);
  EXPECT_EQ(row[8], c.encoding);
  expectNear(testing::pdfPixel(pdf, 1, kLeftX, kMiddleY), c.left, "left half");
  expectNear(testing::pdfPixel(pdf, 1, kRightX, kMiddleY), c.right, "right half");
  EXPECT_NE(testing::pdfText(pdf).find("below the image"), std::string::npos);
  // A soft mask is of PDF 1.4: the catalogue says so over the header's 1.3.
  const bool masked = images.size() > 1 && images[1].size() > 2 && images[1][2] == "smask";
  const auto info = testing::runPeer({"pdfinfo", pdf.string()});
  EXPECT_NE(info.out.find(masked ? "PDF version:     1.4" : "PDF version:     1.3"),
            std::string::npos)
      << info.out;
  EXPECT_EQ(masked, std::string_view(c.file) == "alpha.png");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, EmbeddedImage,
    ::testing::Values(Embedded{"halves.jpg", "rgb", "3", "8", "jpeg", kRed, kBlue},
                      Embedded{"progressive.jpg", "rgb", "3", "8", "jpeg", kRed, kBlue},
                      Embedded{"late_frame.jpg", "rgb", "3", "8", "jpeg", kRed, kBlue},
                      Embedded{"grey.jpg", "gray", "1", "8", "jpeg", kBlack, kWhite},
                      Embedded{"cmyk.jpg", "cmyk", "4", "8", "jpeg", kRed, kCyanMagenta},
                      Embedded{"halves.tif", "rgb", "3", "8", "image", kRed, kBlue},
                      Embedded{"halves_be.tif", "rgb", "3", "8", "image", kRed, kBlue},
                      Embedded{"grey.tif", "gray", "1", "8", "image", kBlack, kWhite},
                      Embedded{"bilevel.tif", "gray", "1", "1", "image", kBlack, kWhite},
                      Embedded{"palette.tif", "index", "1", "1", "image", kRed, kBlue},
                      Embedded{"cmyk.tif", "cmyk", "4", "8", "image", kRed, kCyanMagenta},
                      Embedded{"lzw.tif", "rgb", "3", "8", "image", kRed, kBlue},
                      Embedded{"deflate.tif", "rgb", "3", "8", "image", kRed, kBlue},
                      Embedded{"lzw_strips.tif", "rgb", "3", "8", "image", kRed, kBlue},
                      Embedded{"tiled.tif", "rgb", "3", "8", "image", kRed, kBlue},
                      Embedded{"group4.tif", "gray", "1", "1", "image", kBlack, kWhite},
                      Embedded{"halves.png", "rgb", "3", "8", "image", kRed, kBlue},
                      Embedded{"palette.png", "rgb", "3", "8", "image", kRed, kBlue},
                      // The right half is transparent: the white page shows through.
                      Embedded{"alpha.png", "rgb", "3", "8", "image", kRed, kWhite}),
    [](const auto& row) {
      std::string name = row.param.file;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// ---- TIFF files built byte by byte.

struct Entry {
  std::uint16_t tag;
  std::uint16_t type;                 // 3 SHORT, 4 LONG, 5 RATIONAL
  std::vector<std::uint32_t> values;  // a RATIONAL takes two: numerator, denominator
};

class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian) : bigEndian_(bigEndian) {}

  // Strips go into the file in reverse order when asked, to show they need not be in a row.
  std::string build(std::vector<Entry> entries, const std::vector<std::string>& strips,
                    bool reversed = false, std::uint32_t extraCount = 0) {
    std::string out = bigEndian_ ? "MM" : "II";
    put16(out, 42);
    put32(out, 0);  // directory offset, set below
    std::vector<std::uint32_t> offsets(strips.size()), counts;
    for (std::size_t n = 0; n < strips.size(); ++n) {
      std::size_t i = reversed ? strips.size() - 1 - n : n;
      offsets[i] = static_cast<std::uint32_t>(out.size());
      out += strips[i];
    }
    for (const auto& strip : strips)
      counts.push_back(static_cast<std::uint32_t>(strip.size()) + extraCount);
    entries.push_back({273, 4, offsets});
    entries.push_back({279, 4, counts});
    std::ranges::sort(entries, {}, &Entry::tag);

    if (out.size() % 2) out += '\0';
    std::uint32_t directory = static_cast<std::uint32_t>(out.size());
    set32(out, 4, directory);
    std::uint32_t extra = directory + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    std::string tail;
    put16(out, static_cast<std::uint16_t>(entries.size()));
    for (const auto& entry : entries) {
      std::string values;
      for (auto v : entry.values)
        entry.type == 3 ? put16(values, static_cast<std::uint16_t>(v)) : put32(values, v);
      std::uint32_t count = static_cast<std::uint32_t>(entry.type == 5 ? entry.values.size() / 2
                                                                       : entry.values.size());
      put16(out, entry.tag);
      put16(out, entry.type);
      put32(out, count);
      if (values.size() <= 4) {
        values.resize(4, '\0');
        out += values;
      } else {
        put32(out, extra + static_cast<std::uint32_t>(tail.size()));
        tail += values;
      }
    }
    put32(out, 0);
    return out + tail;
  }

 private:
  void put16(std::string& out, std::uint16_t v) const {
    char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    if (bigEndian_) std::swap(b[0], b[1]);
    out.append(b, 2);
  }
  void put32(std::string& out, std::uint32_t v) const {
    if (bigEndian_) {
      put16(out, static_cast<std::uint16_t>(v >> 16));
      put16(out, static_cast<std::uint16_t>(v));
    } else {
      put16(out, static_cast<std::uint16_t>(v));
      put16(out, static_cast<std::uint16_t>(v >> 16));
    }
  }
  void set32(std::string& out, std::size_t at, std::uint32_t v) const {
    std::string bytes;
    put32(bytes, v);
    out.replace(at, 4, bytes);
  }
  bool bigEndian_;
};

// 16 × 8 pixels of one bit: the left eight set, the right eight clear, in two strips of four rows.
std::vector<std::string> bilevelStrips() {
  std::string rows;
  for (int row = 0; row < 4; ++row) rows += std::string("\xFF\x00", 2);
  return {rows, rows};
}

std::vector<Entry> bilevelEntries(std::uint32_t photometric) {
  return {{256, 3, {16}},          {257, 3, {8}}, {258, 3, {1}}, {259, 3, {1}},
          {262, 3, {photometric}}, {277, 3, {1}}, {278, 3, {4}}};
}

TEST(TiffImage, WhiteIsZeroBigEndianInStripsOutOfOrder) {
  TempDir dir;
  auto tiff =
      dir.write("white.tif", TiffBuilder(true).build(bilevelEntries(0), bilevelStrips(), true));
  auto pdf = pageWithImage(dir, tiff.string());
  testing::expectQpdfClean(pdf);
  expectNear(testing::pdfPixel(pdf, 1, kLeftX, kMiddleY), kBlack, "set bits are black");
  expectNear(testing::pdfPixel(pdf, 1, kRightX, kMiddleY), kWhite, "clear bits are white");

  auto blackIsZero =
      dir.write("black.tif", TiffBuilder(false).build(bilevelEntries(1), bilevelStrips()));
  auto other = pageWithImage(dir, blackIsZero.string(), "black.pdf");
  expectNear(testing::pdfPixel(other, 1, kLeftX, kMiddleY), kWhite, "set bits are white");
}

// At its own size an image measures its pixels at its resolution: 16 × 8 pixels at 150 dpi
// (a rational 300/2) are 7.68 × 3.84 points; without a resolution 72 dpi is taken.
TEST(TiffImage, OwnSizeFollowsTheResolution) {
  struct Case {
    std::vector<Entry> resolution;
    const char* matrix;
  } cases[] = {
      {{{282, 5, {300, 2}}, {283, 5, {300, 2}}, {296, 3, {2}}}, "\r\n7.68 0 0 3.84 "},
      {{{282, 5, {59, 1}}, {283, 5, {59, 1}}, {296, 3, {3}}}, "\r\n7.69 0 0 3.84 "},  // per cm
      {{}, "\r\n16.00 0 0 8.00 "},
  };
  TempDir dir;
  for (const auto& c : cases) {
    auto entries = bilevelEntries(1);
    entries.insert(entries.end(), c.resolution.begin(), c.resolution.end());
    auto tiff = dir.write("res.tif", TiffBuilder(false).build(entries, bilevelStrips()));
    io::MemorySink sink;
    TPDF pdf(sink);
    pdf.Image(tiff.string(), 10, 10);
    ASSERT_TRUE(pdf.Close());
    EXPECT_NE(sink.data().find(c.matrix), std::string::npos) << c.matrix;
  }
}

// ---- Images that cannot be embedded: the page is written without them, and stderr says so.

struct LeftOut {
  const char* name;
  std::string path;  // relative to the test's folder unless absolute
  const char* problem;
};

TEST(LeftOutImage, LeavesACorrectPageAndOneLineOnStderr) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("FOLDER.JPG"));
  dir.write("HEADER.JPG", testing::readBytes(fixture("halves.jpg")).substr(0, 100));
  dir.write("LOGO.BMP", "BM");
  auto shortStrip = TiffBuilder(false).build(bilevelEntries(1), bilevelStrips(), false, 4000);
  dir.write("short.tif", shortStrip);
  // 60000 × 60000 RGB pixels, 10 GB of samples, in a file of a few hundred bytes.
  auto huge = bilevelEntries(2);
  huge[0] = {256, 4, {60000}};
  huge[1] = {257, 4, {60000}};
  huge[2] = {258, 3, {8, 8, 8}};
  huge[5] = {277, 3, {3}};
  huge[6] = {278, 4, {60000}};
  dir.write("huge.tif", TiffBuilder(false).build(huge, {std::string(64, '\0')}));
  const std::string jpeg = testing::readBytes(fixture("halves.jpg"));
  dir.write("CUT.JPG", jpeg.substr(0, jpeg.find("\xFF\xDA") + 20) + "\xFF\xD9");
  const LeftOut cases[] = {
      {"missing", "NOSUCH.JPG", "no encontrado"},
      {"folder", "FOLDER.JPG", "no es un archivo"},
      {"other format", "LOGO.BMP", "el nombre no es de un archivo JPEG, PNG ni TIFF"},
      {"not a JPEG", fixture("not_a_jpeg.jpg"), "no es un archivo JPEG"},
      {"scan cut short", fixture("truncated.jpg"), "archivo JPEG truncado"},
      {"headers cut short", "HEADER.JPG", "archivo JPEG truncado"},
      {"strip past the end", "short.tif",
       "archivo TIFF da\xC3\xB1"
       "ado (Read error at scanline 4294967295; got 146 bytes, expected "
       "4008)"},
      {"header promising more than the file holds", "huge.tif",
       "TIFF de un tama\xC3\xB1o que el archivo no puede tener"},
      {"scan data cut short before the end marker", "CUT.JPG",
       "datos JPEG da\xC3\xB1"
       "ados (Corrupt JPEG data: premature end of data segment)"},
      // Found by fuzzing: 242 bytes whose header promises a progressive image of gigabytes.
      {"header promising a huge progressive image", fixture("huge_progressive.jpg"),
       "datos JPEG da\xC3\xB1"
       "ados (Backing store not supported)"},
  };
  for (const auto& c : cases) {
    std::string path = c.path.starts_with("/") ? c.path : dir.file(c.path).string();
    io::MemorySink sink;
    TPDF pdf(sink);
    ::testing::internal::CaptureStderr();
    for (int page = 0; page < 2; ++page) {
      pdf.NewPage();
      pdf.Image(path, 10, 10, 40, 80);
      pdf.AtSay(colourEscape(0, 0, 0) + "text", 70, 10);
    }
    ASSERT_TRUE(pdf.Close());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "folioprn: imagen omitida, " + path + ": " + c.problem + "\n") << c.name;

    auto file = dir.write("left-out.pdf", sink.data());
    testing::expectQpdfClean(file);
    EXPECT_EQ(testing::pdfImages(file).size(), 0u) << c.name;
    EXPECT_EQ(testing::pdfPages(file), 2) << c.name;
    EXPECT_EQ(sink.data().find("/XObject"), std::string::npos) << c.name;
  }
}

// A logo on every page is one image object, drawn by each page; its bytes are in the file once.
TEST(RepeatedImage, IsEmbeddedOnceAndDrawnOnEveryPage) {
  TempDir dir;
  std::string jpeg = testing::readBytes(fixture("halves.jpg"));
  auto logo = dir.write("logo.jpg", jpeg);  // lower-case extension: still a JPEG
  io::MemorySink sink;
  TPDF pdf(sink);
  for (int page = 0; page < 5; ++page) {
    pdf.NewPage();
    pdf.Image(logo.string(), 10, 10, 40, 80);
    pdf.Image(logo.string(), 60, 10, 20, 40);  // twice on a page: one resource entry
    pdf.AtSay(colourEscape(0, 0, 0) + "page " + std::to_string(page + 1), 100, 10);
  }
  ASSERT_TRUE(pdf.Close());
  auto file = dir.write("logo.pdf", sink.data());

  testing::expectQpdfClean(file);
  auto images = testing::pdfImages(file);
  ASSERT_EQ(images.size(), 10u);  // one row per drawing
  std::map<std::string, int> objects;
  for (const auto& row : images) objects[row[10]]++;  // the "object" column
  EXPECT_EQ(objects.size(), 1u) << "one image object for all pages";
  const std::string& out = sink.data();
  EXPECT_EQ(out.find(jpeg), out.rfind(jpeg));
  expectNear(testing::pdfPixel(file, 5, kLeftX, kMiddleY), kRed, "last page's logo");
}

}  // namespace
}  // namespace folio::pdf
