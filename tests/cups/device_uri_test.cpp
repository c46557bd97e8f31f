// A queue's device URI to what the program is run with, and the URIs a queue must refuse.
#include "cups/device_uri.h"

#include <gtest/gtest.h>

#include "cups/job_content.h"
#include "cups/job_title.h"
#include "platform/name_pattern.h"

namespace folio::cups {
namespace {

// Checks by tables of cases how a device URI becomes a QueueSetup (options, width, document name,
// mode, replace) or a UriError, whose message is matched by a piece of its text. The later tests
// take the helpers for file names and job contents one at a time. titleComponent cuts a report's
// suffix, safeNameComponent replaces characters, fillPattern puts values into braces, and
// notAReport judges a job by its content type and first bytes. The tests share no state.
TEST(DeviceUri, GivesTheOptionsWidthDocumentAndPrinter) {
  struct Case {
    const char* uri;
    QueueSetup expected;
  };
  // Width falls back to 80, the order of the parameters does not matter, and %7B and %7D are
  // decoded to braces. A printer joins the options as a suffix: /LOOKA with printer=Laser gives
  // /LOOKA/IMP[Laser].
  const Case cases[] = {
      {"folioprn:/LOOK8?width=80&name=/srv/informes/{title}",
       {"/LOOK8", "80", "/srv/informes/{title}"}},
      {"folioprn:/LOOK8/BAR/MAR02?name=/srv/informes/%7Bjob%7D-{title}&width=120",
       {"/LOOK8/BAR/MAR02", "120", "/srv/informes/{job}-{title}"}},
      {"folioprn:/LOOKA?printer=Laser", {"/LOOKA/IMP[Laser]", "80", ""}},
      {"folioprn://LOOK3?printer=LPT1:", {"/LOOK3/IMP[LPT1:]", "80", ""}},
      {"folioprn:", {"", "80", ""}},
  };
  for (const auto& c : cases) {
    auto setup = parseDeviceUri(c.uri);
    // Must stop the test here: the std::get below throws when the variant holds the error. The
    // std::get in the message runs only on failure.
    ASSERT_TRUE(std::holds_alternative<QueueSetup>(setup))
        << c.uri << ": " << std::get<UriError>(setup).message;
    const auto& got = std::get<QueueSetup>(setup);
    EXPECT_EQ(got.options, c.expected.options) << c.uri;
    EXPECT_EQ(got.width, c.expected.width) << c.uri;
    EXPECT_EQ(got.documentName, c.expected.documentName) << c.uri;
  }
}

TEST(DeviceUri, RefusesWhatNoQueueCanRunWith) {
  struct Case {
    const char* uri;
    const char* says;
  };
  // A name must be absolute and its last part a real file name, so a final slash, "." or ".." is
  // refused. A "]" in a printer would close the brackets of /IMP[...] early and let /SEL in as
  // another option. %0A decodes to a line feed, %4 lacks a digit, and /spool is caught in lower
  // case too.
  const Case cases[] = {
      {"folioprn:/LOOK8?widht=80", "opci\u00f3n desconocida \u00abwidht\u00bb"},
      {"folioprn:/LOOK8?name=informes/{title}", "name= debe ser una ruta absoluta"},
      {"folioprn:/LOOK8?name=/srv/out/", "name= nombra una carpeta"},
      {"folioprn:/LOOK8?name=/srv/out/.", "name= nombra una carpeta"},
      {"folioprn:/LOOK8?name=/srv/out/..", "name= nombra una carpeta"},
      {"folioprn:/LOOK8?name=/", "name= nombra una carpeta"},
      {"folioprn:/LOOKA?printer=La]ser/SEL", "printer= no es un nombre de impresora"},
      {"folioprn:/LOOKA?printer=", "printer= no es un nombre de impresora"},
      {"folioprn:/LOOK8?name=/srv/%0Ax", "valor mal escrito"},
      {"folioprn:/LOOK8?name=/srv/%4", "valor mal escrito"},
      {"folioprn:/LOOK8/spool", "no puede llevar /SPOOL"},
      {"folioprn:/LOOK8?mode=0666", "mode= es octal y no pasa de 0664"},
      {"folioprn:/LOOK8?mode=0755", "mode= es octal"},
      {"folioprn:/LOOK8?mode=640x", "mode= es octal"},
      {"folioprn:/LOOK8?mode=", "mode= es octal"},
      {"folioprn:/LOOK8?replace=si", "replace= es yes o no"},
      {"socket://127.0.0.1:9100", "no es un URI folioprn"},
  };
  for (const auto& c : cases) {
    auto setup = parseDeviceUri(c.uri);
    ASSERT_TRUE(std::holds_alternative<UriError>(setup)) << c.uri;
    EXPECT_NE(std::get<UriError>(setup).message.find(c.says), std::string::npos)
        << c.uri << ": " << std::get<UriError>(setup).message;
  }
}

TEST(DeviceUri, ModeAndReplaceOfTheDocuments) {
  struct Case {
    const char* uri;
    unsigned mode;
    bool replace;
  };
  // With no parameters the mode is 0640 and nothing is replaced. The digits are read as octal with
  // or without the leading zero, so 644 equals 0644.
  for (const Case& c : {Case{"folioprn:/LOOK8", 0640, false},
                        Case{"folioprn:/LOOK8?mode=0660&replace=no", 0660, false},
                        Case{"folioprn:/LOOK8?mode=644&replace=yes", 0644, true},
                        Case{"folioprn:/LOOK8?mode=0600", 0600, false}}) {
    auto setup = parseDeviceUri(c.uri);
    ASSERT_TRUE(std::holds_alternative<QueueSetup>(setup)) << c.uri;
    EXPECT_EQ(std::get<QueueSetup>(setup).mode, c.mode) << c.uri;
    EXPECT_EQ(std::get<QueueSetup>(setup).replace, c.replace) << c.uri;
  }
}

// Only a report's suffix goes; the title's other full stops are its own.
TEST(JobTitle, DropsOnlyAReportSuffix) {
  struct Case {
    const char* title;
    const char* name;
  };
  // The suffix matches in any case and is cut once: a.txt.txt keeps a.txt. A bare ".txt" is not
  // cut down to nothing; its leading full stop becomes "_". "../x.txt" first loses .txt, then
  // "../x" becomes "_._x".
  for (const Case& c :
       {Case{"ventas.enero.txt", "ventas.enero"}, Case{"VENTAS.TXT", "VENTAS"},
        Case{"cierre.2026.Prn", "cierre.2026"}, Case{"libro.LST", "libro"},
        Case{"informe.pdf", "informe.pdf"}, Case{"v1.2", "v1.2"}, Case{"a.txt.txt", "a.txt"},
        Case{".txt", "_txt"}, Case{"../x.txt", "_._x"}, Case{"", "trabajo-7"}})
    EXPECT_EQ(titleComponent(c.title, "trabajo-7"), c.name) << c.title;
}

// A job's title never leaves the folder named, hides the file or reaches a shell.
TEST(JobTitle, BecomesOneSafeFileName) {
  struct Case {
    std::string title, name;
  };
  // Replacement goes byte by byte, so the two UTF-8 bytes of one accented letter give two
  // underscores. Only a leading full stop is replaced; later ones stay. An empty title takes the
  // fallback, and 300 characters are cut to 100.
  const Case cases[] = {
      {"FACTURAS.TXT", "FACTURAS.TXT"},
      {"../../etc/passwd", "_._.._etc_passwd"},
      {"..", "_."},
      {"Factura 7/2026; $(touch x) `id` | y", "Factura_7_2026____touch_x___id____y"},
      {"a\\b:c\r\n\x1B", "a_b_c___"},
      {"Se\xC3\xB1or", "Se__or"},
      {"", "trabajo-7"},
      {std::string(300, 'x'), std::string(100, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::safeNameComponent(c.title, "trabajo-7"), c.name);
}

TEST(NamePattern, FillsOnlyTheNamesGiven) {
  const std::vector<std::pair<std::string_view, std::string>> values = {{"title", "A"},
                                                                        {"job", "7"}};
  EXPECT_EQ(platform::fillPattern("/srv/{job}-{title}", values), "/srv/7-A");
  // A name counts only when its closing brace follows at once, so {titles} is not {title} plus a
  // letter. The unclosed brace at the end is copied as it stands.
  EXPECT_EQ(platform::fillPattern("/srv/{titles}{title}{", values), "/srv/{titles}A{");
  EXPECT_EQ(platform::fillPattern("/srv/{TITLE}/{user}", values), "/srv/{TITLE}/{user}");
}

TEST(JobContent, PdfsPostscriptAndImagesAreNoReports) {
  struct Case {
    const char* type;
    std::string head;
    bool report;
  };
  // Either the type or the first bytes are enough to refuse a job. An escape alone is not: ESC @
  // passes, ESC %-12345X does not. The first literal is split because \x0E would otherwise take
  // the F, A and C of FACTURA as more hex digits.
  const Case cases[] = {
      {"text/plain",
       "\x0E"
       "FACTURA\r\n",
       true},
      {"application/octet-stream", "\x1B@\x0FLISTADO", true},
      {"application/vnd.cups-raw", "%PDF-1.4\n", false},
      {"application/octet-stream", "%!PS-Adobe-3.0", false},
      {"application/pdf", "x", false},
      {"image/png", "\x89PNG", false},
      {"", "\x1B%-12345X@PJL", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!notAReport(c.type, c.head).has_value(), c.report) << c.type << " " << c.head;
}

}  // namespace
}  // namespace folio::cups
