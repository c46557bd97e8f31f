// Bursting as a DOS invoicing program's batch file runs it: the day's 25 invoices, 40 pages in
// one CP850 report, become a document each, named after its invoice number and mailed to the
// address printed on it, over one connection to a real SMTP server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "mail/mail_peers.h"
#include "pdf/pdf_peers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::app {
namespace {

namespace fs = std::filesystem;
using folio::testing::readFile;

// Invoices 1 to 15 run over two pages, 16 to 25 over one: 40 pages. The second page repeats
// its invoice's number, but for invoice 3's, which has none and belongs to invoice 3 all the
// same. Invoices 7 and 22 carry no address; invoice 20 bears the number of invoice 5 again.
constexpr int kInvoices = 25;

int pagesOf(int invoice) { return invoice <= 15 ? 2 : 1; }
// The first 15 invoices fill pages 1 to 30, so invoice 7 starts on 2 * 7 - 1 = 13 and invoice 22
// on 30 + 22 - 15 = 37. This must stay in step with pagesOf().
int firstPageOf(int invoice) { return invoice <= 15 ? 2 * invoice - 1 : 30 + invoice - 15; }
bool hasAddress(int invoice) { return invoice != 7 && invoice != 22; }
// Invoice 7 gives 2026007. Invoices 5 and 20 both give 2026005, so the 25 invoices have only 24
// different keys.
std::string keyOf(int invoice) { return std::to_string(2026000 + (invoice == 20 ? 5 : invoice)); }
// Pads to two digits, which is enough for numbers up to 25: 7 becomes "07".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string addressOf(int invoice) { return "cliente" + two(invoice) + "@example.com"; }
std::string clientOf(int invoice) { return "Cliente " + two(invoice) + " S.L."; }
// Invoice 5 comes first in the report and takes the plain name, so invoice 20 is the one that gets
// the " (2)".
std::string documentOf(int invoice) {
  return "Factura " + keyOf(invoice) + (invoice == 20 ? " (2)" : "");
}

// CP850, as the invoicing program writes it: bold number, condensed lines, box drawing, an
// accented name, an EAN-13 field, CR LF line ends and a form feed between pages.
std::string invoiceReport() {
  // The tests compare page numbers, names and addresses with the helpers above, so the text built
  // here has to follow the same helpers.
  std::string report;
  for (int i = 1; i <= kInvoices; ++i) {
    for (int page = 1; page <= pagesOf(i); ++page) {
      // The feed goes before each page but the first: 39 feeds for 40 pages, with none at the
      // start or the end.
      if (!report.empty()) report += '\x0C';
      // This is page 6 of the report, the second of invoice 3 (pages 5 and 6). Without a key of
      // its own, it can only be placed by the page before it.
      if (page == 2 && i == 3) {
        report += "Continuaci\xA2n de la factura anterior\r\n";
      } else {
        // The control byte is a literal of its own because a hex escape takes every hex digit that
        // follows, and the F and a of "Factura" are hex digits.
        report +=
            "\x13"
            "Factura N\xA7 " +
            keyOf(i) + "\x13\r\n";
      }
      report += "\x0FSe\xA4or/a: " + clientOf(i) + "\x12\r\n";
      // The address stands on the first page only, so a two-page part must keep what was found
      // there.
      if (page == 1 && hasAddress(i)) report += "Correo: " + addressOf(i) + "\r\n";
      report += "\xDA\xC4\xC4\xC4\xC4\xBF Importe: " + std::to_string(100 * i) + ",00 EUR\r\n";
      // Twelve digits, one short of a full EAN-13; the check digit that completes them is 7 (17 +
      // 3 * 22 = 83). The literal is split because digits would otherwise join the hex escape.
      report +=
          "\x15"
          "590123412345"
          "\x15\r\n";
      // The numbering restarts with each invoice, so finding "2 de" in a document shows that its
      // second page came along.
      report += "P\xA0gina " + std::to_string(page) + " de " + std::to_string(pagesOf(i)) + "\r\n";
    }
  }
  return report;
}

// The settings are UTF-8 while the report is CP850, so the sign after the N matches only once both
// are in the same encoding. On "Factura Nº 2026001" the group captures 2026001, which {key} turns
// into the name "Factura 2026001".
constexpr std::string_view kBurstIni =
    "; one document per invoice\n"
    "[burst]\n"
    "split=key\n"
    "key=Factura N[\xC2\xBA\xC2\xB0o.]* *([0-9]+)\n"
    "name=Factura {key}\n"
    "mail=yes\n"
    "address=[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}\n";

// GoogleTest builds a new fixture for each test, so each one starts with its own report, settings
// and empty output folder. A test that needs other settings overwrites burst.ini before it runs
// the program.
class BurstProgram : public ::testing::Test {
 protected:
  BurstProgram() {
    dir.write("FACTURAS.TXT", invoiceReport());
    dir.write("burst.ini", kBurstIni);
    fs::create_directories(out());
  }

  // Runs the program headless with its documents folder inside the temporary directory. The CA
  // file is the test server's own certificate, which the STARTTLS test relies on.
  folio::testing::ProgramResult folioprn(std::vector<std::string> args) {
    return folio::testing::runProgram(
        {FOLIOPRN_BINARY,
         std::move(args),
         {{"FOLIOPRN_HEADLESS", "1"},
          {"XDG_DOCUMENTS_DIR", dir.file("docs").string()},
          {"FOLIOPRN_MAIL_CAFILE", mail::testing::testCertificate().certificate}},
         dir.path().string()});
  }
  // The last argument ends in "Facturas", yet no expected document bears that name: with /BURST
  // the folder counts and name= in the settings supplies the rest.
  folio::testing::ProgramResult burst(const std::string& options) {
    return folioprn({"FACTURAS.TXT", "80", options, (out() / "Facturas").string()});
  }

  // Kept apart from the inputs, so that written() lists nothing but what the program put there and
  // what a test planted.
  fs::path out() const { return dir.path() / "out"; }
  // Compared as a whole set, so one surplus file fails a test just as a missing one does.
  std::set<std::string> written() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out()))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Yields 25 names despite the repeated key, because documentOf() tells invoice 20 from invoice
  // 5.
  std::set<std::string> expectedNames(const std::string& extension) const {
    std::set<std::string> names;
    for (int i = 1; i <= kInvoices; ++i) names.insert(documentOf(i) + extension);
    return names;
  }

  // Line 8 is the subject, with {key}; line 5 a copy to the office.
  void writeMailSettings(const char* name, int port, const char* password, bool secure = false) {
    const std::string lines[23] = {"localhost",
                                   std::to_string(port),
                                   "Ventas <ventas@firma.es>",
                                   "oficina@firma.es",
                                   "archivo@firma.es",
                                   "",
                                   "Adjuntamos su factura.",
                                   "Factura {key}",
                                   "IGNORADO.PDF",
                                   mail::testing::kUser,
                                   mail::testing::kPassword,
                                   "",
                                   "3",
                                   ".F.",
                                   ".F.",
                                   ".F.",
                                   ".F.",
                                   "4000",
                                   "",
                                   secure ? ".T." : ".F.",
                                   password,
                                   "",
                                   ""};
    std::string text;
    // Labels count from 1 and the array from 0, so lines[7], the subject, is written as "LINEA 8
    // :=".
    for (int i = 0; i < 23; ++i)
      text += "LINEA " + std::to_string(i + 1) + " :=" + lines[i] + "\r\n";
    dir.write(name, text);
  }

  folio::testing::TempDir dir;
};

// Checks the split from both sides: each PDF has all of its own pages and nothing of its
// neighbours.
TEST_F(BurstProgram, EachInvoiceIsAPdfOfItsOwnPagesNamedAfterItsNumber) {
  dir.write("LOGO.DAT", "LOGO.JPG\n1\n62\n3.3\n78\n");
  fs::copy_file(fs::path(FOLIOPRN_SOURCE_DIR) / "examples/LOGO.JPG", dir.file("LOGO.JPG"));
  auto result = burst("/LOOK8/BURST/GRA");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(written(), expectedNames(".pdf"));
  EXPECT_NE(result.err.find("folioprn: 25 documentos escritos en " + out().string() + "\n"),
            std::string::npos)
      << result.err;
  for (int i = 1; i <= kInvoices; ++i) {
    const fs::path pdf = out() / (documentOf(i) + ".pdf");
    folio::testing::expectQpdfClean(pdf);
    EXPECT_EQ(folio::testing::pdfPages(pdf), pagesOf(i)) << pdf;
    const std::string text = folio::testing::pdfText(pdf);
    EXPECT_NE(text.find(clientOf(i)), std::string::npos) << pdf << text;
    // Looks for the last page of the part: "Página 2 de" for invoices 1 to 15, "Página 1 de" for
    // the others.
    EXPECT_NE(text.find("P\xC3\xA1gina " + std::to_string(pagesOf(i)) + " de"), std::string::npos);
    // A page put in the wrong part would come from the invoice just before or just after, so those
    // two are enough. The bounds drop invoices 0 and 26.
    for (int other : {i - 1, i + 1}) {
      if (other >= 1 && other <= kInvoices) {
        EXPECT_EQ(text.find(clientOf(other)), std::string::npos) << pdf << " holds " << other;
      }
    }
    // A job of its own: /GRA puts the logo on the part's first page only.
    const auto images = folio::testing::pdfImages(pdf);
    // Must be an assertion that stops the test, since the next line reads the first image. Its
    // first column is the page number.
    ASSERT_EQ(images.size(), 1u) << pdf;
    EXPECT_EQ(images[0][0], "1") << pdf;
  }
  // The page without a number stayed with invoice 3, and its CP850 accent came out as UTF-8.
  EXPECT_NE(folio::testing::pdfText(out() / "Factura 2026003.pdf").find("Continuaci\xC3\xB3n"),
            std::string::npos);
}

TEST_F(BurstProgram, WithMulTheLogoIsOnEveryPageOfEveryPart) {
  dir.write("LOGO.DAT", "LOGO.JPG\n1\n62\n3.3\n78\n");
  fs::copy_file(fs::path(FOLIOPRN_SOURCE_DIR) / "examples/LOGO.JPG", dir.file("LOGO.JPG"));
  auto result = burst("/LOOK8/BURST/GRA/MUL");
  ASSERT_EQ(result.status, 0) << result.err;
  // Two invoices of two pages, one of them with the unnumbered page, and one of a single page.
  for (int i : {1, 3, 16}) {
    const auto images = folio::testing::pdfImages(out() / (documentOf(i) + ".pdf"));
    // One image per page, listed in page order, so image n has to be on page n.
    ASSERT_EQ(images.size(), static_cast<size_t>(pagesOf(i))) << i;
    for (int page = 1; page <= pagesOf(i); ++page)
      EXPECT_EQ(images[page - 1][0], std::to_string(page));
  }
}

TEST_F(BurstProgram, EachInvoiceIsAWorkbookOfItsOwnPages) {
  auto result = burst("/LOOK4/BURST");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(written(), expectedNames(".xlsx"));
  // Every cell of every sheet, a line per workbook: its name, then its texts.
  auto read = folio::testing::runPeer(
      {"/usr/bin/python3", "-c",
       "import openpyxl, os, sys\n"
       "for name in sorted(os.listdir(sys.argv[1])):\n"
       "  sheet = openpyxl.load_workbook(os.path.join(sys.argv[1], name)).active\n"
       "  cells = [str(c.value) for row in sheet.iter_rows() for c in row if c.value]\n"
       "  print(name + '\\t' + '|'.join(cells))\n",
       out().string()});
  ASSERT_EQ(read.status, 0) << read.out;
  // Keyed by file name. Looking up a workbook that was not read gives an empty text, which fails
  // the searches below.
  std::map<std::string, std::string> cells;
  std::istringstream lines(read.out);
  for (std::string line; std::getline(lines, line);)
    cells[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);
  for (int i = 1; i <= kInvoices; ++i) {
    const std::string& text = cells[documentOf(i) + ".xlsx"];
    // Cells are joined with "|", so this matches only when the label and the number share one
    // cell.
    EXPECT_NE(text.find("Factura N\xC2\xBA " + keyOf(i)), std::string::npos) << i << text;
    EXPECT_NE(text.find(clientOf(i)), std::string::npos) << i << text;
    EXPECT_NE(text.find("gina " + std::to_string(pagesOf(i)) + " de"), std::string::npos) << i;
    // The last invoice has no successor to look for.
    if (i < kInvoices) {
      EXPECT_EQ(text.find(clientOf(i + 1)), std::string::npos) << i;
    }
  }
  // A second reader, LibreOffice Calc, sees both pages of a two-page part and nothing else.
  auto calc = folio::testing::runPeer(
      {"soffice", "-env:UserInstallation=file://" + dir.file("profile").string(), "--headless",
       "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", dir.path().string(),
       (out() / (documentOf(1) + ".xlsx")).string()});
  // The exit status is checked first, so a missing or failing Calc is reported as such and not as
  // missing text.
  ASSERT_EQ(calc.status, 0) << "LibreOffice Calc (libreoffice-calc-nogui): " << calc.out;
  const std::string csv = readFile(dir.file(documentOf(1) + ".csv"));
  EXPECT_NE(csv.find("P\xC3\xA1gina 1 de 2"), std::string::npos) << csv;
  EXPECT_NE(csv.find("P\xC3\xA1gina 2 de 2"), std::string::npos) << csv;
  EXPECT_EQ(csv.find(clientOf(2)), std::string::npos) << csv;
}

TEST_F(BurstProgram, ThePlanSaysEachPartAndWritesAndSendsNothing) {
  // Takes the name of invoice 1 in advance, so the plan has to look into the folder as a real run
  // would.
  dir.write("out/Factura 2026001.pdf", "made yesterday");
  // The plan needs no /BURST, and although /EMAIL1 is given, no mail settings file exists here:
  // planning must manage without one.
  auto result = folioprn(
      {"--burst-plan", "FACTURAS.TXT", "80", "/LOOK8/EMAIL1", (out() / "Facturas").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  std::string expected;
  for (int i = 1; i <= kInvoices; ++i) {
    // Invoice 1 gives the range "1-2" and invoice 16 the single page "31". The fields are
    // separated by tabs: pages, key, path, address.
    const int first = firstPageOf(i), last = first + pagesOf(i) - 1;
    std::string name = documentOf(i);
    if (i == 1) name += " (2)";  // the folder holds yesterday's
    expected += std::to_string(first) + (last != first ? "-" + std::to_string(last) : "") + "\t" +
                keyOf(i) + "\t" + (out() / (name + ".pdf")).string() + "\t" +
                (hasAddress(i) ? addressOf(i) : "-") + "\n";
  }
  EXPECT_EQ(result.out, expected);
  // A part without an address shows as "-" in the plan and brings no warning on stderr.
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(written(), std::set<std::string>{"Factura 2026001.pdf"});
}

TEST_F(BurstProgram, EachPartIsMailedToItsAddressOverOneConnection) {
  // Over STARTTLS and logged on once: the connection the first part opened carries them all.
  mail::testing::SmtpServer server(mail::testing::SmtpSecurity::StartTls);
  writeMailSettings("MAILDAT1.TXT", server.port(), mail::testing::kPassword, true);
  auto result = burst("/LOOK8/BURST/EMAIL1/NOVER");
  ASSERT_EQ(result.status, 0) << result.err;

  const auto messages = server.messages(std::chrono::seconds(5));
  // 25 invoices less the two without an address.
  ASSERT_EQ(messages.size(), 23u) << server.log();
  // Counts messages, not invoices: it stays put at invoice 7, so invoice 8 is checked against
  // messages[6].
  size_t m = 0;
  for (int i = 1; i <= kInvoices; ++i) {
    if (!hasAddress(i)) continue;
    const auto& delivered = messages[m++];
    EXPECT_EQ(delivered.envelope.find("connection")->second, "1") << i;
    EXPECT_EQ(delivered.envelope.find("encrypted")->second, "yes") << i;
    EXPECT_EQ(delivered.envelope.find("login")->second, mail::testing::kUser) << i;
    // A multiset, so an address that was given twice for one message would show up.
    std::multiset<std::string> recipients;
    for (auto [it, end] = delivered.envelope.equal_range("rcpt_to"); it != end; ++it)
      recipients.insert(it->second);
    EXPECT_EQ(recipients, (std::multiset<std::string>{addressOf(i), "archivo@firma.es"}));
    const auto read = mail::testing::readBack(delivered);
    EXPECT_EQ(read.header("To"), addressOf(i));
    // The subject uses the bare key, so invoice 20 has the same subject as invoice 5; only its
    // attachment carries the " (2)".
    EXPECT_EQ(read.header("Subject"), "Factura " + keyOf(i));
    ASSERT_EQ(read.attachments.size(), 1u) << i;  // line 9's names are not added
    EXPECT_EQ(read.attachments[0].fileName, documentOf(i) + ".pdf");
    EXPECT_EQ(read.attachments[0].bytes, readFile(out() / (documentOf(i) + ".pdf"))) << i;
  }
  // Part 7 covers pages 13-14, named in the plural. The literal is split before its last "a",
  // which the hex escape would otherwise take in.
  EXPECT_NE(result.err.find("folioprn: parte 7 (p\xC3\xA1ginas 13-14, clave 2026007): sin "
                            "direcci\xC3\xB3n, no se env\xC3\xAD"
                            "a\n"),
            std::string::npos)
      << result.err;
  // A part of one page is named in the singular: page 37 for invoice 22.
  EXPECT_NE(result.err.find("folioprn: parte 22 (p\xC3\xA1gina 37, clave 2026022)"),
            std::string::npos);
  EXPECT_NE(result.err.find("folioprn: 25 documentos escritos en " + out().string() +
                            "; 23 enviados por correo, 2 sin direcci\xC3\xB3n\n"),
            std::string::npos)
      << result.err;
}

TEST_F(BurstProgram, WithMailNoEveryPartGoesToTheRecipientOfTheSettings) {
  // Without mail= the parts are not addressed one by one. The dot in "N. " stands for a single
  // character, so the sign after the N must count as one, not as two UTF-8 bytes.
  dir.write("burst.ini", "[burst]\nkey=Factura N. ([0-9]+)\nname=F-{n}-{key}\n");
  mail::testing::SmtpServer server(mail::testing::SmtpSecurity::Plain);
  // /EMAIL without a digit reads this second file, and it is found under its lower-case name.
  writeMailSettings("maildat2.txt", server.port(), "");
  auto result = burst("/LOOK6/BURST/EMAIL/NOVER");
  ASSERT_EQ(result.status, 0) << result.err;
  const auto messages = server.messages(std::chrono::seconds(5));
  // All 25 this time: invoices 7 and 22 go out too, as no part needs an address of its own.
  ASSERT_EQ(messages.size(), 25u) << server.log();
  for (int i = 1; i <= kInvoices; ++i) {
    const auto read = mail::testing::readBack(messages[i - 1]);
    EXPECT_EQ(read.header("To"), "oficina@firma.es");
    ASSERT_EQ(read.attachments.size(), 1u);
    // {n} is the part's position, without padding. It keeps the repeated key apart as F-5-2026005
    // and F-20-2026005, so no " (2)" is needed.
    EXPECT_EQ(read.attachments[0].fileName, "F-" + std::to_string(i) + "-" + keyOf(i) + ".csv");
    EXPECT_EQ(messages[i - 1].envelope.find("connection")->second, "1");
  }
  // The BIFF sheet is never mailed, its parts no more than its whole.
  ASSERT_EQ(burst("/LOOKB/BURST/EMAIL/NOVER").status, 0);
  // Shows that the run did write its parts, so the unchanged message count below is not due to a
  // job that did nothing.
  EXPECT_TRUE(fs::exists(out() / ("F-25-" + keyOf(25) + ".xls")));
  EXPECT_EQ(server.messages().size(), 25u);
}

TEST_F(BurstProgram, APartThatWasNotMailedIsStatus5AndEveryDocumentStays) {
  mail::testing::SmtpServer server(mail::testing::SmtpSecurity::Plain);
  writeMailSettings("MAILDAT1.TXT", server.port(), "Clave-Equivocada");
  auto result = burst("/LOOK8/BURST/EMAIL1/NOVER");
  // Documents that were written but not mailed have a status of their own, apart from 1 for
  // refused options and 3 for bad settings.
  EXPECT_EQ(result.status, 5) << result.err;
  EXPECT_EQ(written(), expectedNames(".pdf"));
  // The three counts add up to the 25 parts; those without an address are not counted as failures.
  EXPECT_NE(result.err.find("; 0 enviados por correo, 23 no enviados, 2 sin direcci\xC3\xB3n\n"),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(server.messages().empty());
}

// An expression that does not compile, or that backtracks without end on the report's text:
// the run says which line of BURST.INI, and writes and sends nothing.
TEST_F(BurstProgram, AnExpressionThatFailsWritesAndSendsNothing) {
  struct Case {
    std::string_view ini;
    std::string_view says;
  };
  const Case cases[] = {
      {"[burst]\nsplit=key\nkey=Factura N. ([0-9]+\n",
       "burst.ini, l\xC3\xADnea 3: key= no es una expresi\xC3\xB3n v\xC3\xA1lida: missing closing "
       "parenthesis"},
      {"[burst]\nkey=Factura N. ([0-9]+)\nmail=yes\n\n# catastrophic on the first long run of words (page 6)\n"
       "address=^(\\w+\\s?)*$\n",
       "burst.ini, l\xC3\xADnea 6: address= se rindi\xC3\xB3 en la p\xC3\xA1gina 6: match limit "
       "exceeded"},
  };
  mail::testing::SmtpServer server(mail::testing::SmtpSecurity::Plain);
  writeMailSettings("MAILDAT1.TXT", server.port(), mail::testing::kPassword);
  for (const Case& c : cases) {
    dir.write("burst.ini", c.ini);
    // Both ways in must report the same error. The plan is run without /EMAIL and still tries
    // address=, because mail=yes is in the settings.
    for (const char* run : {"job", "plan"}) {
      auto result = std::string_view(run) == "job"
                        ? burst("/LOOK8/BURST/EMAIL1/DEL")
                        : folioprn({"--burst-plan", "FACTURAS.TXT", "80", "/LOOK8"});
      EXPECT_EQ(result.status, 3) << run << result.err;
      EXPECT_NE(result.err.find(c.says), std::string::npos) << run << result.err;
      // The second case fails only at page 6, yet nothing is printed for invoices 1 and 2 before
      // it: the whole report is matched before any result goes out.
      EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(fs::exists(dir.file("FACTURAS.TXT")));  // /DEL keeps a report not done
  }
  EXPECT_TRUE(server.messages().empty());
}

TEST_F(BurstProgram, IsRefusedWithAPreviewOrAnOutputThatWritesNoFile) {
  // A preview, a run with no /LOOK at all, and two /LOOK outputs that are refused as well.
  for (const char* options : {"/LOOK8/BURST/PRE", "/BURST", "/LOOK3/BURST", "/LOOKA/BURST"}) {
    auto result = burst(options);
    // Wrong options give status 1; the settings faults below give 3.
    EXPECT_EQ(result.status, 1) << options << result.err;
    EXPECT_NE(result.err.find("/BURST"), std::string::npos) << result.err;
  }
  EXPECT_TRUE(written().empty());
  fs::remove(dir.file("burst.ini"));
  auto missing = burst("/LOOK8/BURST");
  EXPECT_EQ(missing.status, 3);
  // A missing file is named in capitals, while one that exists is named as it stands on disk.
  EXPECT_NE(missing.err.find("BURST.INI"), std::string::npos) << missing.err;
  // A settings file that is no file is refused before a byte is read.
  ASSERT_EQ(::mkfifo(dir.file("burst.ini").c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
  // this run would hang if the program simply opened the file.
  auto fifo = burst("/LOOK8/BURST");
  EXPECT_EQ(fifo.status, 3);
  EXPECT_NE(fifo.err.find("burst.ini es una tuber\xC3\xAD" "a (FIFO)"), std::string::npos) << fifo.err;
  EXPECT_TRUE(written().empty());
}

}  // namespace
}  // namespace folio::app
