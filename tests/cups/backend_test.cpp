// The CUPS backend as cupsd runs it: a folioprn: queue on a private scheduler turns each job
// into a PDF in the folder its URI names, or hands it raw to a real queue; and run by hand as
// cupsd would, the answers to jobs and queues it cannot print.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>

#include "pdf/pdf_peers.h"
#include "support/private_cupsd.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::cups {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;

// A short invoice in CP850 as a DOS program writes it: condensed, bold, a form feed.
const std::string kReport =
    "\x0F"
    "FACTURA 7/2026\r\n\x0E"
    "Se\xA4or Garc\xA1"
    "a\r\n\x0C";

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
  return found;
}

// Backends run as user lp: the folder the documents go to must be theirs to write.
void openToTheBackends(const fs::path& folder) { ::chmod(folder.c_str(), 0777); }

class CupsQueue : public ::testing::Test {
 protected:
  CupsQueue() { openToTheBackends(out.path()); }

  // lp as a user or a DOS emulator runs it (the title is the file's name without -t); the
  // job's number.
  int lp(const std::string& queue, const fs::path& file, const std::string& title = "",
         int copies = 1) {
    std::vector<std::string> args = {"-d", queue, "-n", std::to_string(copies), file.string()};
    if (!title.empty()) args.insert(args.end(), {"-t", title});
    auto result = testing::runProgram({"/usr/bin/lp", args});
    std::smatch id;
    EXPECT_TRUE(std::regex_search(result.out, id, std::regex("request id is \\S+-(\\d+)")))
        << result.out << result.err;
    return id.empty() ? -1 : std::stoi(id[1]);
  }

  testing::TempDir out;
  testing::TempDir in;
  // At LogLevel debug, so that the backend's INFO lines reach the log too.
  testing::PrivateCupsd cupsd{
      {{{"folioprn", FOLIOPRN_BACKEND}}, {{"FOLIOPRN_PROGRAM", FOLIOPRN_BINARY}}, "debug"}};
};

TEST_F(CupsQueue, TurnsEachJobIntoAPdfNamedAfterItsTitleInTheFolderNamed) {
  cupsd.addQueue("DOS", "folioprn:/LOOK8?width=80&name=" + out.path().string() + "/{title}");
  const fs::path report = in.write("informe.txt", kReport);
  std::string log = cupsd.finishedJobLog(lp("DOS", report));
  EXPECT_NE(log.find("Job completed."), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(out.file("informe.pdf"))) << log;
  fs::remove(out.file("informe.pdf"));

  const int job = lp("DOS", report, "Factura 7/2026; $(touch x) `id` | y");
  log = cupsd.finishedJobLog(job);
  EXPECT_NE(log.find("Job completed."), std::string::npos) << log;
  const fs::path pdf = out.file("Factura_7_2026____touch_x___id____y.pdf");
  EXPECT_EQ(filesIn(out.path()), std::vector<fs::path>{pdf});
  EXPECT_EQ(filesIn(in.path()).size(), 1u);  // nothing written beside the report either
  ASSERT_TRUE(fs::exists(pdf)) << log;
  EXPECT_EQ(testing::runPeer({"qpdf", "--check", pdf.string()}).status, 0);
  const std::string text = testing::pdfText(pdf);
  EXPECT_NE(text.find("FACTURA 7/2026"), std::string::npos) << text;
  EXPECT_NE(text.find("Se\u00f1or Garc\u00eda"), std::string::npos) << text;
  EXPECT_NE(log.find("trabajo " + std::to_string(job) + " (" + pdf.string() + "): hecho"),
            std::string::npos)
      << log;
}

// The set-up of the README: a folder of lp's with the readers' group and the setgid bit. Two
// jobs of one dotted title and one of another: each keeps its full stops, none replaces
// another, and the group reads every one of them; the log names the file each job took.
TEST_F(CupsQueue, DocumentsAreTheGroupsToReadAndNeverReplaceOneAnother) {
  const struct passwd* lpUser = ::getpwnam("lp");
  const struct group* readers = ::getgrnam("users");
  ASSERT_TRUE(lpUser && readers) << "no user lp or group users";
  const fs::path folder = out.file("DOS");
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), lpUser->pw_uid, readers->gr_gid), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
  cupsd.addQueue("DOS", "folioprn:/LOOK8?name=" + folder.string() + "/{title}");
  const fs::path report = in.write("informe", kReport);

  const std::vector<std::pair<std::string, std::string>> jobs = {
      {"ventas.enero.txt", "ventas.enero.pdf"},
      {"ventas.enero.txt", "ventas.enero (2).pdf"},
      {"ventas.febrero.TXT", "ventas.febrero.pdf"},
      {"cierre.2026.PRN", "cierre.2026.pdf"},
  };
  for (const auto& [title, document] : jobs) {
    const int job = lp("DOS", report, title);
    const std::string log = cupsd.finishedJobLog(job);
    EXPECT_NE(log.find("Job completed."), std::string::npos) << log;
    const fs::path pdf = folder / document;
    EXPECT_NE(log.find("trabajo " + std::to_string(job) + " (" + pdf.string() + "): hecho"),
              std::string::npos)
        << log;
    struct stat info {};
    ASSERT_EQ(::stat(pdf.c_str(), &info), 0) << pdf << "\n" << log;
    EXPECT_EQ(info.st_mode & 07777, 0640u) << pdf;
    EXPECT_EQ(info.st_gid, readers->gr_gid) << pdf;
    EXPECT_EQ(info.st_uid, lpUser->pw_uid) << pdf;
    EXPECT_EQ(testing::runPeer({"qpdf", "--check", pdf.string()}).status, 0) << pdf;
  }
  EXPECT_EQ(filesIn(folder).size(), jobs.size());
}

// The old behaviour when a queue asks for it, and permissions it may set within 0664.
TEST_F(CupsQueue, ReplaceAndModeComeFromTheUri) {
  cupsd.addQueue("DOS",
                 "folioprn:/LOOK8?replace=yes&mode=0664&name=" + out.path().string() + "/{title}");
  const fs::path report = in.write("informe", kReport);
  for (int n = 0; n < 2; ++n) {
    const std::string log = cupsd.finishedJobLog(lp("DOS", report, "a.b.lst"));
    EXPECT_NE(log.find("Job completed."), std::string::npos) << log;
  }
  EXPECT_EQ(filesIn(out.path()), std::vector<fs::path>{out.file("a.b.pdf")});
  struct stat info {};
  ASSERT_EQ(::stat(out.file("a.b.pdf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0664u);

  cupsd.addQueue("OPEN", "folioprn:/LOOK8?mode=0666&name=" + out.path().string() + "/{title}");
  const std::string log = cupsd.finishedJobLog(lp("OPEN", report, "x"));
  EXPECT_NE(log.find("mode= es octal y no pasa de 0664"), std::string::npos) << log;
  EXPECT_NE(log.find("stop printer"), std::string::npos) << log;
}

// Raw, the report's own bytes reach the printer, once for each copy; through the desktop
// output (no option), the pages the program drew.
TEST_F(CupsQueue, HandsEachJobToARealQueueRawOrDrawn) {
  testing::SocketPrinter laser;
  cupsd.addQueue("Laser", laser.deviceUri());
  cupsd.addQueue("RAW", "folioprn:/LOOKA?printer=Laser");
  cupsd.addQueue("DESKTOP", "folioprn:?printer=Laser");
  const fs::path report = in.write("informe.txt", kReport);

  int job = lp("RAW", report, "", 2);
  for (int copy = 0; copy < 2; ++copy) {
    auto received = laser.nextJob();
    ASSERT_TRUE(received) << cupsd.finishedJobLog(job);
    EXPECT_NE(received->find("FACTURA 7/2026"), std::string::npos) << *received;
  }
  std::string log = cupsd.finishedJobLog(job);
  EXPECT_NE(log.find("Job completed."), std::string::npos) << log;
  EXPECT_TRUE(laser.idle());

  job = lp("DESKTOP", report);
  auto received = laser.nextJob();
  ASSERT_TRUE(received) << cupsd.finishedJobLog(job);
  const fs::path pages = out.write("pages.pdf", *received);
  EXPECT_NE(testing::pdfText(pages).find("FACTURA 7/2026"), std::string::npos);
  log = cupsd.finishedJobLog(job);
  EXPECT_NE(log.find("Job completed."), std::string::npos) << log;
}

TEST_F(CupsQueue, AQueueWithAnUnknownOptionStopsAndSaysWhich) {
  cupsd.addQueue("DOS", "folioprn:/LOOK8?width=80&nombre=/srv/x");
  const int job = lp("DOS", in.write("informe.txt", kReport));
  const std::string log = cupsd.finishedJobLog(job);
  EXPECT_NE(log.find("opci\u00f3n desconocida \u00abnombre\u00bb"), std::string::npos) << log;
  EXPECT_NE(log.find("stop printer"), std::string::npos) << log;
  EXPECT_TRUE(filesIn(out.path()).empty());
}

// ---- The backend run by hand, as cupsd would run it.

class BackendByHand : public ::testing::Test {
 protected:
  ProgramResult backend(const std::string& uri, const std::vector<std::string>& job,
                        std::optional<std::string> input = std::nullopt,
                        const std::string& contentType = "text/plain") {
    testing::ProgramRun run{FOLIOPRN_BACKEND,
                            job,
                            {{"DEVICE_URI", uri},
                             {"CONTENT_TYPE", contentType},
                             {"FOLIOPRN_PROGRAM", FOLIOPRN_BINARY},
                             {"TMPDIR", tmp.path().string()}}};
    run.input = std::move(input);
    return testing::runProgram(run);
  }
  std::vector<std::string> jobOn(const fs::path& file) {
    return {"12", "ana", "informe", "1", "", file.string()};
  }
  std::string pdfQueue() const {
    return "folioprn:/LOOK8?name=" + out.path().string() + "/{job}-{title}";
  }

  testing::TempDir out;
  testing::TempDir in;
  testing::TempDir tmp;
};

TEST_F(BackendByHand, WithoutArgumentsItIsListedAsADirectDevice) {
  auto result = backend("", {});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("direct folioprn \"Unknown\" \"Folioprn")) << result.out;
}

// The job through standard input, as after a filter: copied to a temporary file and removed.
TEST_F(BackendByHand, ReadsAJobFromStandardInputAndLeavesNoTemporaryFile) {
  auto result = backend(pdfQueue(), {"12", "ana", "informe.txt", "1", ""}, kReport);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::exists(out.file("12-informe.pdf"))) << result.err;
  for (const auto& file : filesIn(tmp.path()))
    EXPECT_FALSE(file.filename().string().starts_with("folioprn")) << file;
  EXPECT_NE(result.err.find("INFO: trabajo 12 ("), std::string::npos) << result.err;
}

TEST_F(BackendByHand, AnswersWhatItCannotPrintWithTheRightExitCode) {
  struct Case {
    const char* what;
    std::string uri;
    std::string bytes;
    std::string contentType;
    int status;
    std::string says;
  };
  const std::string missing = (out.path() / "no-such-folder").string();
  const Case cases[] = {
      {"a PDF", pdfQueue(), "%PDF-1.4\n%\xE2\xE3\n", "application/octet-stream", 5,
       "ERROR: el trabajo 12 es un PDF, no un informe de texto de DOS"},
      {"an empty job", pdfQueue(), "", "text/plain", 5,
       "ERROR: el trabajo 12 est\u00e1 vac\u00edo"},
      {"an unknown option", "folioprn:/LOOK8?copias=2", kReport, "text/plain", 4,
       "ERROR: opci\u00f3n desconocida \u00abcopias\u00bb"},
      {"a width the program refuses", pdfQueue() + "&width=100", kReport, "text/plain", 4,
       "ERROR: folioprn: Folioprn V1.9: El numero de caracteres por linea solo puede ser"},
      {"a folder that is not there", "folioprn:/LOOK8?name=" + missing + "/{title}", kReport,
       "text/plain", 1, "ERROR: no existe la carpeta " + missing + "/"},
      {"a printer that is not there", "folioprn:/LOOKA?printer=NoSuchQueue", kReport, "text/plain",
       4, "ERROR: trabajo 12: el trabajo no pudo empezar"},
      {"a name that is a folder", "folioprn:/LOOK8?name=" + out.path().string() + "/", kReport,
       "text/plain", 4, "ERROR: name= nombra una carpeta, no un documento"},
  };
  for (const auto& c : cases) {
    auto result = backend(c.uri, jobOn(in.write("job", c.bytes)), std::nullopt, c.contentType);
    EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.what << "\n" << result.err;
    EXPECT_TRUE(filesIn(out.path()).empty()) << c.what;
    EXPECT_EQ(result.err.find('\r'), std::string::npos) << c.what;
  }
}

// Every exit status of the program, as the scheduler must take it: a program that exits with
// it (a script standing in for the program) gives the backend's exit and its log level.
TEST_F(BackendByHand, MapsEveryExitStatusOfTheProgramToWhatTheSchedulerDoes) {
  struct Case {
    int program;  // exit status, or 128 + signal
    int backend;  // CUPS_BACKEND_OK 0, FAILED 1, STOP 4
    const char* level;
  };
  const Case cases[] = {
      {0, 0, "INFO: trabajo 12"},
      {1, 4, "ERROR: trabajo 12"},
      {2, 1, "ERROR: trabajo 12"},
      {3, 4, "ERROR: trabajo 12"},
      {4, 1, "ERROR: trabajo 12"},
      {5, 0, "WARNING: trabajo 12"},
      {6, 1, "ERROR: trabajo 12"},
      {127, 1, "ERROR: trabajo 12"},
      {128 + SIGTERM, 1, "ERROR: trabajo 12"},
      {128 + SIGSEGV, 1, "ERROR: trabajo 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string ending = c.program > 128 ? "kill -" + std::to_string(c.program - 128) + " $$"
                                               : "exit " + std::to_string(c.program);
    const fs::path program = in.write("program", "#!/bin/sh\ncat >/dev/null\n" + ending + "\n");
    fs::permissions(program, fs::perms::owner_all);
    testing::ProgramRun run{FOLIOPRN_BACKEND,
                            jobOn(in.write("job", kReport)),
                            {{"DEVICE_URI", pdfQueue()},
                             {"CONTENT_TYPE", "text/plain"},
                             {"FOLIOPRN_PROGRAM", program.string()},
                             {"TMPDIR", tmp.path().string()}}};
    auto result = testing::runProgram(run);
    EXPECT_EQ(result.status, c.backend) << result.err;
    EXPECT_NE(result.err.find(c.level), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace folio::cups
