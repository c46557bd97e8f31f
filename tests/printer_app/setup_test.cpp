// The printer's set-up as read from its vendor defaults, the command line's `add -o` split,
// and the documents the application writes itself.
#include "printer_app/setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/fd.h"
#include "printer_app/command_line.h"
#include "printer_app/documents.h"
#include "support/temp_dir.h"

namespace folio::printer_app {
namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::pair<std::string, std::string>>;

// setupFrom answers with either a PrinterSetup or a SetupError, so the alternative is asserted
// before std::get, which throws on the wrong one.
TEST(PrinterSetup, TakesWhatTheVendorDefaultsSay) {
  auto folder = setupFrom({{"folioprn-width", "132"}});
  ASSERT_TRUE(std::holds_alternative<SetupError>(folder));

  // Two rules show in this read: the options keep the case they were typed in, and the folder
  // loses its trailing slash, so "informes/2026/" is held as "informes/2026".
  auto read = setupFrom({{"folioprn-width", "120"},
                         {"folioprn-options", "/look8/BAR"},
                         {"folioprn-destination", "folder"},
                         {"folioprn-folder", "informes/2026/"}});
  ASSERT_TRUE(std::holds_alternative<PrinterSetup>(read)) << std::get<SetupError>(read).message;
  const PrinterSetup& setup = std::get<PrinterSetup>(read);
  EXPECT_EQ(setup.width, 120);
  EXPECT_EQ(setup.options, "/look8/BAR");
  EXPECT_EQ(setup.folder, "informes/2026");

  // A queue goes with /LOOKA and is accepted without a width. The table in the next test holds the
  // opposite case, a queue with /LOOK8, which is refused.
  auto queue = setupFrom({{"folioprn-options", "/LOOKA"},
                          {"folioprn-destination", "queue"},
                          {"folioprn-queue", "Laser_2"}});
  ASSERT_TRUE(std::holds_alternative<PrinterSetup>(queue));
  EXPECT_EQ(std::get<PrinterSetup>(queue).destination, Destination::Queue);
  EXPECT_EQ(std::get<PrinterSetup>(queue).queue, "Laser_2");
}

TEST(PrinterSetup, RefusesWhatWouldLeaveTheSpoolRootOrNeverEnd) {
  // Each row pairs a set of values with a piece of the message it must give. "a/../../b" goes one
  // level down and two up, so it ends above the root; ".ocultos" gets the same refusal for its
  // leading dot alone. "/LOOK8/spool" shows that the barred options are found whatever their case.
  // A queue called "x]/LOOK8" carries the bracket and slash that option strings are built with,
  // and a queue left out is refused like a bad name.
  const std::vector<std::pair<Values, std::string>> cases = {
      {{{"folioprn-options", "/LOOK8"}, {"folioprn-folder", "../etc"}}, "sale de"},
      {{{"folioprn-options", "/LOOK8"}, {"folioprn-folder", "a/../../b"}}, "sale de"},
      {{{"folioprn-options", "/LOOK8"}, {"folioprn-folder", "/srv"}}, "no es relativa"},
      {{{"folioprn-options", "/LOOK8"}, {"folioprn-folder", ".ocultos"}}, "sale de"},
      {{{"folioprn-options", "/LOOK8"}, {"folioprn-folder", "a b"}}, "caracteres"},
      {{{"folioprn-options", "/LOOK8/spool"}}, "/SPOOL"},
      {{{"folioprn-options", "/LOOK8/EMAIL1"}}, "/EMAIL"},
      {{{"folioprn-options", "/LOOK8/IMP[LPT1]"}}, "/IMP[]"},
      {{{"folioprn-options", ""}}, "salida de documento"},
      {{{"folioprn-options", "/LOOK8"},
        {"folioprn-destination", "queue"},
        {"folioprn-queue", "Laser"}},
       "cola de CUPS necesita"},
      {{{"folioprn-options", "/LOOKA"}, {"folioprn-destination", "queue"}}, "no es un nombre"},
      {{{"folioprn-options", "/LOOKA"},
        {"folioprn-destination", "queue"},
        {"folioprn-queue", "x]/LOOK8"}},
       "no es un nombre"},
      {{{"folioprn-destination", "fax"}}, "no es folder, queue ni mail"},
      {{{"folioprn-destination", "mail"}, {"folioprn-options", "/LOOKA"}}, "salida de documento"},
  };
  // The ASSERT ends the whole test at the first row that is accepted, while a wrong message only
  // marks its row and lets the next ones run.
  for (const auto& [values, message] : cases) {
    auto read = setupFrom(values);
    ASSERT_TRUE(std::holds_alternative<SetupError>(read)) << message;
    EXPECT_NE(std::get<SetupError>(read).message.find(message), std::string::npos)
        << std::get<SetupError>(read).message;
  }
}

// Vendor options are taken out of the add and given to a second command, a modify for the same -d
// destination. Both halves must keep the order of their arguments.
TEST(PrinterCommandLine, AddWithVendorOptionsBecomesAddThenModify) {
  // Both spellings of the option are here, "-o" with a separate value and "-o" joined to it; the
  // second command writes them in the separate form. Only -o values that start with folioprn-
  // move: printer-location stays, and so does folioprn-pdf, which is the value of -m.
  std::vector<std::string> args = {"app",
                                   "add",
                                   "-d",
                                   "DOS",
                                   "-m",
                                   "folioprn-pdf",
                                   "-o",
                                   "folioprn-width=96",
                                   "-ofolioprn-folder=x",
                                   "-o",
                                   "printer-location=Oficina",
                                   "-v",
                                   "folioprn://documents"};
  // These pointers lead into the strings of args, so args must not change while argv is in use. No
  // null pointer closes the array; the count passed along is its only end.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  const CommandLine line = splitVendorOptions(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(line.first,
            (std::vector<std::string>{"app", "add", "-d", "DOS", "-m", "folioprn-pdf", "-o",
                                      "printer-location=Oficina", "-v", "folioprn://documents"}));
  EXPECT_EQ(line.then, (std::vector<std::string>{"app", "modify", "-d", "DOS", "-o",
                                                 "folioprn-width=96", "-o", "folioprn-folder=x"}));

  // A command that is already a modify passes through whole, vendor option included, and the empty
  // second command means there is nothing more to run.
  std::vector<std::string> other = {"app", "modify", "-d", "DOS", "-o", "folioprn-width=96"};
  std::vector<char*> otherArgv;
  for (auto& arg : other) otherArgv.push_back(arg.data());
  const CommandLine same = splitVendorOptions(static_cast<int>(otherArgv.size()), otherArgv.data());
  EXPECT_EQ(same.first, other);
  EXPECT_TRUE(same.then.empty());
}

TEST(PrinterDocuments, AFolderStaysUnderTheRootAndANameIsNeverTakenTwice) {
  folio::testing::TempDir root;
  auto made = documentFolder(root.path(), "a/b");
  ASSERT_TRUE(made) << made.message();
  struct stat info;
  ASSERT_EQ(::stat(made->c_str(), &info), 0);
  // The 07777 mask drops the file type but keeps the setgid bit. 02750 is setgid, full access for
  // the owner, read and search for the group and nothing for others.
  EXPECT_EQ(info.st_mode & 07777, 02750u);

  // The name "fuera" is harmless as text; only following the link shows that the folder lies
  // outside the root, so a check of the spelling would let it through.
  fs::create_directory_symlink("/etc", root.file("fuera"));
  auto escaped = documentFolder(root.path(), "fuera");
  ASSERT_FALSE(escaped);
  EXPECT_NE(escaped.message().find("no est\u00e1 dentro"), std::string::npos);

  // The body holds three /Type entries: "/Type /Page", "/Type/Pages" and "/Type\n/Page". The count
  // expected below is 2, because /Pages is not a page and a blank or a line end may stand before
  // /Page.
  const fs::path pdf = root.write("in.pdf", "%PDF-1.4 /Type /Page /Type/Pages /Type\n/Page");
  // One descriptor serves both copies and the page count, and the test never rewinds it. Each call
  // therefore has to read from the start, wherever the one before left the offset.
  platform::Fd fd(::open(pdf.c_str(), O_RDONLY));
  placeDocumentsAsAQueue();  // as the application does before its first job
  auto first = storeUnique(fd.get(), *made, "informe", ".pdf");
  // The same name asked for again gets its number before the extension, and the file stored first
  // is not replaced.
  auto second = storeUnique(fd.get(), *made, "informe", ".pdf");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(fs::path(*first).filename(), "informe.pdf");
  EXPECT_EQ(fs::path(*second).filename(), "informe (2).pdf");
  EXPECT_EQ(folio::testing::readFile(*second), folio::testing::readFile(pdf));
  ASSERT_EQ(::stat(second->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(countPages(fd.get(), /*pdf=*/true), 2);

  // Plain text counts its form feeds as separators: two of them between "uno", "dos" and "tres"
  // make three pages.
  const fs::path report = root.write("r.txt", "uno\fdos\ftres");
  platform::Fd text(::open(report.c_str(), O_RDONLY));
  EXPECT_EQ(countPages(text.get(), /*pdf=*/false), 3);
}

}  // namespace
}  // namespace folio::printer_app
