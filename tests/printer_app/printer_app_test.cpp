// The network printer as its clients see it: the application started on a free port with its
// own state and spool root, printers added with `add -o`, DOS reports sent by ipptool and by lp
// through a CUPS queue, the documents found in the folder and judged by poppler and qpdf, the
// outcome read back over IPP, and CUPS's conformance files run against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "mail/mail_peers.h"
#include "pdf/pdf_peers.h"
#include "printer_app/printer_app_server.h"
#include "support/private_cupsd.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::printer_app::testing {
namespace {

namespace fs = std::filesystem;

// A short invoice in CP850 as a DOS program writes it: condensed, bold, a form feed, a second
// page.
const std::string kReport =
    "\x0F"
    "FACTURA 7/2026\r\n\x0E"
    "Se\xA4or Garc\xA1"
    "a\r\n\x0C"
    "TOTAL 1.234,50\r\n";

// GoogleTest builds the fixture anew for each test, so every test has a server, a state folder and
// a spool root of its own. That is what lets the tests count all files under the spool root.
class NetworkPrinter : public ::testing::Test {
 protected:
  PrinterAppServer server;
  // The reports to send are written here, apart from the spool root, so they never show up among
  // the documents counted there.
  folio::testing::TempDir in;
};

TEST_F(NetworkPrinter, AReportSentRawBecomesItsDocumentInTheFolderTheSetUpNames) {
  // A DOS path in the option string reaches the program as written.
  server.addPrinter("DOS", "folioprn-pdf",
                    {"folioprn-width=96", "folioprn-folder=informes/dic",
                     "folioprn-options=/LOOK8/GRA!C:/LOGOS/NOHAY.DAT!"});
  const fs::path report = in.write("FACTURAS.TXT", kReport);
  // The last argument is the job's title, and the document is named after it: FACTURAS.TXT loses
  // its extension and gets the job's id, so job 1 gives FACTURAS-1.pdf.
  const int id = server.printJob("DOS", report, "application/octet-stream", "FACTURAS.TXT");
  // Not const, because the map's operator[] inserts an empty value for a name that is missing; the
  // comparison then fails with "" instead of throwing.
  auto job = server.finishedJob("DOS", id);
  EXPECT_EQ(job["job-state"], "completed") << server.log();
  // The form feed in kReport splits it into two pages; the job's counters and the PDF's page count
  // below must agree on that.
  EXPECT_EQ(job["job-impressions"], "2");
  EXPECT_EQ(job["job-impressions-completed"], "2");

  const auto files = filesUnder(server.spoolRoot());
  ASSERT_EQ(files.size(), 1u) << server.log();
  EXPECT_EQ(files[0],
            server.spoolRoot() / "informes" / "dic" / ("FACTURAS-" + std::to_string(id) + ".pdf"));
  folio::testing::expectQpdfClean(files[0]);
  EXPECT_EQ(folio::testing::pdfPages(files[0]), 2);
  const std::string text = folio::testing::pdfText(files[0]);
  EXPECT_NE(text.find("FACTURA 7/2026"), std::string::npos) << text;
  // The report holds these letters as single CP850 bytes, A4 and A1, so finding them as Unicode
  // text shows that the code page was converted.
  EXPECT_NE(text.find("Se\u00f1or Garc\u00eda"), std::string::npos) << text;
  // The job ran at the printer's 96 characters per line, which `add -o` set.
  EXPECT_NE(server.log().find("folioprn - 96 /LOOK8/GRA!C:/LOGOS/NOHAY.DAT! "), std::string::npos)
      << server.log();
}

TEST_F(NetworkPrinter, TextPlainIsAReportAndAPdfIsKeptAsItCame) {
  server.addPrinter("DOS", "folioprn-pdf");
  const int text = server.printJob("DOS", in.write("a.txt", kReport), "text/plain", "texto");
  EXPECT_EQ(server.finishedJob("DOS", text)["job-state"], "completed") << server.log();
  // The title has no extension this time, so the id and .pdf are simply added to it.
  const fs::path made = server.spoolRoot() / ("texto-" + std::to_string(text) + ".pdf");
  ASSERT_TRUE(fs::exists(made)) << server.log();

  // Read before the second job, as the reference for the comparison below: the PDF made by the
  // first job is itself the file sent in the second.
  const std::string pdf = folio::testing::readBytes(made);
  const int kept = server.printJob("DOS", made, "application/pdf", "copia.pdf");
  auto job = server.finishedJob("DOS", kept);
  EXPECT_EQ(job["job-state"], "completed") << server.log();
  EXPECT_EQ(job["job-impressions"], "2");
  // Compared byte for byte: a PDF that had been parsed and written again would look the same but
  // fail here.
  EXPECT_EQ(
      folio::testing::readBytes(server.spoolRoot() / ("copia-" + std::to_string(kept) + ".pdf")),
      pdf);

  // An image is no report: PAPPL turns it into raster pages, which the printer refuses with
  // what to send instead.
  const int image = server.printJob("DOS", FOLIOPRN_SOURCE_DIR "/examples/LOGO.JPG", "image/jpeg");
  job = server.finishedJob("DOS", image);
  EXPECT_EQ(job["job-state"], "aborted");
  // The message has to name the format to send instead, so that the user can act on it.
  EXPECT_NE(job["job-state-message"].find("application/octet-stream"), std::string::npos)
      << job["job-state-message"];
  EXPECT_NE(job["job-state-reasons"].find("document-unprintable-error"), std::string::npos);
}

TEST_F(NetworkPrinter, ThePrintersAndTheirSetUpOutliveARestart) {
  // The folder and the width are given once, before the restart, and never again: the second job
  // depends on what the server stored.
  server.addPrinter("DOS", "folioprn-rtf", {"folioprn-width=120", "folioprn-folder=rtf"});
  const int before =
      server.printJob("DOS", in.write("a.txt", kReport), "application/octet-stream", "listado");
  // Waits for the first job to end before the server is stopped, so its document is already
  // written when the two are counted below.
  server.finishedJob("DOS", before);
  server.restart();
  const auto printers = server.command({"printers"});
  EXPECT_NE(printers.out.find("DOS"), std::string::npos) << printers.out << printers.err;
  const int id =
      server.printJob("DOS", in.write("r.txt", kReport), "application/octet-stream", "listado");
  EXPECT_EQ(server.finishedJob("DOS", id)["job-state"], "completed") << server.log();
  // Job numbers go on where they were, so that no document takes an earlier one's name.
  EXPECT_GT(id, before);
  // One document from each side of the restart. Both jobs have the same title, so the id alone
  // tells their names apart.
  EXPECT_EQ(filesUnder(server.spoolRoot() / "rtf").size(), 2u);
  EXPECT_TRUE(fs::exists(server.spoolRoot() / "rtf" / ("listado-" + std::to_string(id) + ".rtf")));
  EXPECT_NE(server.log().find("folioprn - 120 /LOOK5 "), std::string::npos);
}

// addPrinter throws when the sub-command fails, so each of these set-ups must be accepted at
// first; the refusal is expected later, in the state of the job that uses it.
TEST_F(NetworkPrinter, AFailingJobSaysWhyOverIpp) {
  struct Case {
    std::vector<std::string> setUp;
    std::string message;
  };
  // Each message is a fragment of the Spanish text expected in job-state-message, long enough to
  // tell one cause from another.
  const std::vector<Case> cases = {
      {{"folioprn-folder=../etc"}, "sale de la carpeta de documentos"},
      {{"folioprn-folder=/etc"}, "no es relativa"},
      {{"folioprn-options=/LOOK8/SPOOL"}, "/SPOOL no sirve"},
      {{"folioprn-options=/LOOK3"}, "necesitan una salida de documento"},
      {{"folioprn-destination=queue", "folioprn-queue=a/b"}, "no es un nombre de cola"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A printer for each case, BAD1 to BAD5, on the same server, so that no setting of one case
    // carries over into the next.
    const std::string printer = "BAD" + std::to_string(++n);
    server.addPrinter(printer, "folioprn-pdf", c.setUp);
    const int id = server.printJob(printer, in.write("r.txt", kReport), "application/octet-stream");
    auto job = server.finishedJob(printer, id);
    EXPECT_EQ(job["job-state"], "aborted") << c.message;
    EXPECT_NE(job["job-state-message"].find(c.message), std::string::npos)
        << job["job-state-message"];
    // The keyword for a failed set-up differs from the one for an unsuitable format, which is
    // document-unprintable-error in the image test above.
    EXPECT_NE(job["job-state-reasons"].find("errors-detected"), std::string::npos);
  }
  // Checked once after all the cases: none of them may have left a document, not even a partial
  // one.
  EXPECT_TRUE(filesUnder(server.spoolRoot()).empty());
  // The spool root is the folder "spool" inside the server's own folder, so "../etc" would lead to
  // an "etc" beside it.
  EXPECT_FALSE(fs::exists(server.spoolRoot().parent_path() / "etc"));
}

TEST_F(NetworkPrinter, TheProgramsOwnFailureIsTheJobsMessage) {
  // A queue destination whose CUPS queue does not exist: the program cannot start the job.
  folio::testing::PrivateCupsd cupsd;
  // Adding the printer succeeds although the queue is unknown: the name is put to use when a job
  // runs.
  server.addPrinter("RAW", "folioprn-raw", {"folioprn-queue=NOSUCHQUEUE"});
  const int id = server.printJob("RAW", in.write("r.txt", kReport), "application/octet-stream");
  auto job = server.finishedJob("RAW", id);
  EXPECT_EQ(job["job-state"], "aborted") << server.log();
  // The queue's name has to come through to the IPP client, so that the message tells which
  // setting to correct.
  EXPECT_NE(job["job-state-message"].find("NOSUCHQUEUE"), std::string::npos)
      << job["job-state-message"];
}

TEST_F(NetworkPrinter, LpThroughARawCupsQueueGivesTheDocument) {
  folio::testing::PrivateCupsd cupsd;
  server.addPrinter("DOS", "folioprn-pdf", {"folioprn-folder=lp"});
  // The queue forwards to the printer's loopback URI, so the job takes the whole way: lp, the
  // private cupsd, then IPP to the application.
  cupsd.addQueue("OFICINA", server.printerUri("DOS"));
  const fs::path report = in.write("listado.txt", kReport);
  // The format is stated outright, so that the report arrives as raw bytes instead of a type
  // guessed from the file.
  const auto lp = folio::testing::runProgram(
      {"/usr/bin/lp",
       {"-d", "OFICINA", "-o", "document-format=application/octet-stream", report.string()}});
  ASSERT_EQ(lp.status, 0) << lp.out << lp.err;
  std::vector<fs::path> files;
  // lp returns once CUPS has queued the job and gives no id of the application's job, so
  // finishedJob cannot be used. The folder is polled instead, 300 times 100 ms, about 30 seconds
  // at most.
  for (int wait = 0; wait < 300 && files.empty(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    files = filesUnder(server.spoolRoot());
  }
  ASSERT_EQ(files.size(), 1u) << server.log() << cupsd.errorLog();
  // Only the start of the name is checked, since the id that follows it is not known here.
  EXPECT_TRUE(files[0].filename().string().starts_with("listado-")) << files[0];
  const std::string text = folio::testing::pdfText(files[0]);
  EXPECT_NE(text.find("TOTAL 1.234,50"), std::string::npos) << text;
}

TEST_F(NetworkPrinter, FiftyJobsAtOnceGiveFiftyWholeDocumentsEachOnce) {
  server.addPrinter("DOS", "folioprn-pdf", {"folioprn-folder=lote"});
  constexpr int kJobs = 50;
  std::vector<std::future<int>> sent;
  for (int i = 0; i < kJobs; ++i) {
    // Each report opens with a number of its own, 1000 to 1049, ahead of the common text, so that
    // a document can be traced back to the job it came from.
    const fs::path report =
        in.write("r" + std::to_string(i) + ".txt",
                 "INFORME NUMERO " + std::to_string(1000 + i) + "\r\n" + kReport);
    // launch::async forces a thread for each job; the default policy might run them one after
    // another inside get(). The path is captured by value because `report` ends with each turn of
    // the loop.
    sent.push_back(std::async(std::launch::async, [this, report] {
      return server.printJob("DOS", report, "application/octet-stream", "informe");
    }));
  }
  std::set<int> ids;
  // get() rethrows what printJob threw, so a job that was refused ends the test here. The set
  // drops repeated ids, so its size of 50 means that no two jobs shared one.
  for (auto& job : sent) ids.insert(job.get());
  ASSERT_EQ(ids.size(), static_cast<size_t>(kJobs));
  for (int id : ids) {
    auto job = server.finishedJob("DOS", id);
    EXPECT_EQ(job["job-state"], "completed") << job["job-state-message"];
  }

  const auto files = filesUnder(server.spoolRoot() / "lote");
  ASSERT_EQ(files.size(), static_cast<size_t>(kJobs)) << server.log();
  // A multiset keeps duplicates: a report printed twice counts 2 and a lost one 0, and both fail
  // the check for exactly 1 at the end.
  std::multiset<std::string> numbers;
  const std::regex number("INFORME NUMERO (\\d+)");
  for (const fs::path& file : files) {
    folio::testing::expectQpdfClean(file);
    const std::string text = folio::testing::pdfText(file);
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text, found, number)) << file;
    numbers.insert(found[1]);
    // This line is the last of the report, so finding it shows that the document was not cut
    // short; the number above covers its beginning.
    EXPECT_NE(text.find("TOTAL 1.234,50"), std::string::npos) << file;
  }
  for (int i = 0; i < kJobs; ++i) EXPECT_EQ(numbers.count(std::to_string(1000 + i)), 1u) << i;
}

TEST_F(NetworkPrinter, AChangeWithoutLogonIsRefused) {
  server.addPrinter("DOS", "folioprn-pdf");
  // Over TCP from this machine as over the network: the web form and IPP's
  // Set-Printer-Attributes and Create-Printer need a user of the admin group.
  const std::string base = "http://localhost:" + std::to_string(server.port());
  // curl throws the page away and prints the status code alone, so its output can be compared with
  // "401" as a whole.
  const auto web =
      folio::testing::runProgram({"/usr/bin/curl",
                                  {"-s", "-o", "/dev/null", "-w", "%{http_code}", "-d",
                                   "folioprn-folder=../../etc", base + "/DOS/printing"}});
  EXPECT_EQ(web.out, "401") << web.err;
  // The same form with a user name but a wrong password gets the same answer as with no logon at
  // all.
  const auto wrong = folio::testing::runProgram(
      {"/usr/bin/curl",
       {"-s", "-o", "/dev/null", "-w", "%{http_code}", "-u", "root:wrong", "-d",
        "folioprn-folder=x", base + "/DOS/printing"}});
  EXPECT_EQ(wrong.out, "401") << wrong.err;
  // ipptool's exit status is not looked at: the IPP status in its output is what tells a refusal
  // from some other failure.
  const auto ipp = server.ipptool(server.printerUri("DOS"),
                                  FOLIOPRN_SOURCE_DIR "/tests/printer_app/set_folder.test");
  EXPECT_NE(ipp.out.find("client-error-not-authenticated"), std::string::npos) << ipp.out;
  // A refusal is worth little if the value was stored all the same, so the set-up is read back and
  // searched for the folders that the two forms tried to set.
  const auto options = server.command({"options", "-d", "DOS"});
  EXPECT_EQ(options.out.find("folioprn-folder=x"), std::string::npos);
  EXPECT_EQ(options.out.find("etc"), std::string::npos) << options.out;
}

// Counts the marks that ipptool prints beside passed tests. The search goes on one character past
// each hit, so it moves forward and ends at npos.
size_t passedTests(const std::string& output) {
  size_t passed = 0;
  for (size_t at = output.find("[PASS]"); at != std::string::npos;
       at = output.find("[PASS]", at + 1))
    ++passed;
  return passed;
}

// The web interface in Chromium, logged on as an administrator: PAM's service for the test
// takes any password, so that the test needs no user of its own; the group check stays.
TEST(NetworkPrinterWeb, ListsPrintersAddsOneShowsItsSetUpInSpanishAndTheJobHistory) {
  // Not a test of the fixture, because the server needs options that name this folder. Declared
  // before the server, the folder is there when it starts and is removed after it has stopped.
  folio::testing::TempDir pam;
  pam.write("folioprn-test", "auth required pam_permit.so\naccount required pam_permit.so\n");
  PrinterAppServer server({"auth-service=folioprn-test", "auth-config-dir=" + pam.path().string()});
  server.addPrinter("DOS", "folioprn-pdf");
  folio::testing::TempDir in;
  // Printed before the browser runs, so that the job history has a row to show.
  const int id = server.printJob("DOS", in.write("r.txt", kReport), "application/octet-stream",
                                 "FACTURAS.TXT");
  ASSERT_EQ(server.finishedJob("DOS", id)["job-state"], "completed");

  const std::string shots = std::string(FOLIOPRN_TEST_ARTIFACTS) + "/printer_app";
  const auto run = folio::testing::runProgram(
      {"/usr/bin/python3",
       {FOLIOPRN_SOURCE_DIR "/tests/printer_app/web_check.py",
        "http://localhost:" + std::to_string(server.port()), "root", "any", "DOS", shots},
       {},
       "",
       std::chrono::minutes(2)});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // The page texts, as the browser shows them (JSON strings, \u escapes for accents).
  const std::string& seen = run.out;
  // Cuts one field out of the script's JSON without parsing it: from {"list": "DOS", "jobs": "x"}
  // the name "list" gives the text from its opening quote up to DOS. The last field has no
  // separator after it, so it runs to the end. A missing field gives "", and the checks on it
  // fail.
  const auto field = [&](const std::string& name) {
    const size_t at = seen.find("\"" + name + "\": \"");
    return at == std::string::npos ? std::string()
                                   : seen.substr(at, seen.find("\", \"", at + 1) - at);
  };
  EXPECT_NE(field("list").find("DOS"), std::string::npos) << seen;
  // The backslash is doubled because the output holds the escape itself, six characters, and not
  // the letter.
  EXPECT_NE(field("list").find("A\\u00f1adir impresora"), std::string::npos) << seen;
  EXPECT_NE(field("after_add_url").find("/Contabilidad"), std::string::npos) << seen;
  EXPECT_NE(field("list_after_add").find("Folioprn CSV documents in a folder"), std::string::npos);
  EXPECT_NE(field("settings").find("Caracteres por l\\u00ednea"), std::string::npos) << seen;
  EXPECT_NE(field("settings").find("Cola de CUPS"), std::string::npos);
  EXPECT_NE(field("jobs").find("Completado"), std::string::npos) << seen;
  // The job's id and its title stand side by side in one table row, parted by a tab, which the
  // JSON shows as \t.
  EXPECT_NE(field("jobs").find(std::to_string(id) + "\\tFACTURAS.TXT"), std::string::npos) << seen;
  for (const char* png :
       {"printer-list.png", "add-printer.png", "printer-settings-es.png", "job-history.png"})
    EXPECT_TRUE(fs::exists(shots + "/" + png)) << png;

  // The admin group is still checked: a user outside it may not add a printer.
  const auto outsider = folio::testing::runProgram(
      {"/usr/bin/curl",
       {"-s", "-o", "/dev/null", "-w", "%{http_code}", "-u", "nobody:any",
        "http://localhost:" + std::to_string(server.port()) + "/addprinter"}});
  // 403 and not 401: the password was accepted, as PAM's test service accepts any, and the refusal
  // comes from the group check that follows.
  EXPECT_EQ(outsider.out, "403");
}

// curl as an administrator's browser: the page, then the form posted back with its token.
std::string postForm(const std::string& url, const std::vector<std::string>& fields) {
  // The form has to be fetched first, since the post needs the session value embedded in that
  // page.
  const auto page = folio::testing::runProgram({"/usr/bin/curl", {"-s", "-u", "root:any", url}});
  std::smatch token;
  // Without a token nothing is posted. The text returned holds the page, so a caller looking for
  // "Changes saved." fails and shows what came instead.
  if (!std::regex_search(page.out, token, std::regex("name=\"session\" value=\"([0-9a-f]+)\"")))
    return "no form: " + page.out;
  std::vector<std::string> args = {"-s", "-u", "root:any", "-d", "session=" + token[1].str()};
  // The token is plain hexadecimal and can go as it is, but the fields hold spaces and "@". curl
  // encodes what follows the first "=" and leaves the name alone.
  for (const std::string& field : fields) args.insert(args.end(), {"--data-urlencode", field});
  args.push_back(url);
  return folio::testing::runProgram({"/usr/bin/curl", args}).out;
}

TEST(NetworkPrinterMail, MailsEachDocumentWithTheSettingsOfItsPageWhichNeverShowThePassword) {
  folio::testing::TempDir pam;
  pam.write("folioprn-test", "auth required pam_permit.so\naccount required pam_permit.so\n");
  PrinterAppServer server({"auth-service=folioprn-test", "auth-config-dir=" + pam.path().string()});
  folio::mail::testing::SmtpServer smtp(folio::mail::testing::SmtpSecurity::Plain);
  // The destination is set with the printer, while the server, addresses and password can come
  // later from its Mail page, so a job may arrive in between.
  server.addPrinter("CORREO", "folioprn-pdf", {"folioprn-destination=mail"});
  folio::testing::TempDir in;

  // Not set up yet: the job says so.
  const int early =
      server.printJob("CORREO", in.write("r.txt", kReport), "application/octet-stream");
  auto job = server.finishedJob("CORREO", early);
  EXPECT_EQ(job["job-state"], "aborted");
  EXPECT_NE(job["job-state-message"].find("correo configurado"), std::string::npos);

  const std::string page = "http://localhost:" + std::to_string(server.port()) + "/CORREO/mail";
  const std::string saved = postForm(
      page, {"server=127.0.0.1", "port=" + std::to_string(smtp.port()), "from=informes@oficina.es",
             "to=contabilidad@oficina.es", "subject=Facturas", "body=Adjunto el informe.",
             std::string("user=") + folio::mail::testing::kUser,
             std::string("password=") + folio::mail::testing::kPassword});
  EXPECT_NE(saved.find("Changes saved."), std::string::npos) << saved;
  // The page is fetched again instead of using the answer to the post: the recipient shows that
  // the values were stored, and the password must not be among them.
  const auto shown = folio::testing::runProgram({"/usr/bin/curl", {"-s", "-u", "root:any", page}});
  EXPECT_NE(shown.out.find("contabilidad@oficina.es"), std::string::npos) << shown.out;
  folio::mail::testing::expectNoSecret(shown.out, "the Mail page");
  // Saved again with the password left empty: the stored one stays.
  postForm(page, {"server=127.0.0.1", "port=" + std::to_string(smtp.port()),
                  "from=informes@oficina.es", "to=contabilidad@oficina.es", "subject=Facturas",
                  std::string("user=") + folio::mail::testing::kUser, "password="});

  std::vector<fs::path> settings;
  // Found by name anywhere under the mail folder, so the test need not know how the printers'
  // folders are named. Exactly one is expected, although the page was saved twice.
  for (const fs::path& file : filesUnder(server.stateFolder() / "mail"))
    if (file.filename() == "MAILDAT1.TXT") settings.push_back(file);
  ASSERT_EQ(settings.size(), 1u);
  // The file holds the mail password, so it must be 0600 and its folder 0700. The mask leaves out
  // the special bits such as set-group-id, which a folder may inherit.
  EXPECT_EQ(fs::status(settings[0]).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(settings[0].parent_path()).permissions() & fs::perms::all,
            fs::perms::owner_all);

  // Sent after the second save, so it runs on the settings as the form with the empty password
  // left them.
  const int id = server.printJob("CORREO", in.write("f.txt", kReport), "application/octet-stream",
                                 "FACTURAS.TXT");
  job = server.finishedJob("CORREO", id);
  EXPECT_EQ(job["job-state"], "completed") << job["job-state-message"] << server.log();
  const auto messages = smtp.messages(std::chrono::seconds(20));
  // One message for two jobs: the early one was aborted and must not have been mailed afterwards.
  ASSERT_EQ(messages.size(), 1u) << smtp.log();
  EXPECT_NE(messages[0].raw.find("FACTURAS-" + std::to_string(id) + ".pdf"), std::string::npos);
  EXPECT_NE(messages[0].raw.find("Subject: Facturas"), std::string::npos);
  // The document went with the mail and does not stay behind.
  EXPECT_TRUE(filesUnder(server.spoolRoot()).empty());
  // The settings file is all that may remain here: nothing made for sending the mail is left
  // beside it.
  EXPECT_EQ(filesUnder(server.stateFolder() / "mail").size(), 1u);
  // Looked for at the end, so that the log covers both saves and the sending, and at debug level,
  // where the server writes the most.
  folio::mail::testing::expectNoSecret(server.log(), "the application's log");
}

// Names the tests of CUPS's files that fail, with the reasons the README gives.
std::set<std::string> failedTests(const std::string& output) {
  std::set<std::string> failed;
  // A line such as "    Print-Job Operation      [FAIL]" gives "Print-Job Operation": the \S
  // before the gap keeps the padding out of the name, so it can be compared with the names listed
  // in the test.
  const std::regex fail("^\\s+(.*\\S)\\s+\\[FAIL\\]$");
  std::string line;
  std::istringstream lines(output);
  while (std::getline(lines, line)) {
    std::smatch match;
    if (std::regex_match(line, match, fail)) failed.insert(match[1]);
  }
  return failed;
}

TEST_F(NetworkPrinter, PassesCupsConformanceFiles) {
  server.addPrinter("DOS", "folioprn-pdf");
  const fs::path report = in.write("r.txt", kReport);
  // printer-up-time must be above 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // Over the network address the printer describes itself in full, which the conformance files
  // check; without such an address this falls back to loopback.
  const std::string uri = server.printerUri("DOS", /*loopback=*/false);
  const auto ipp20 = server.ipptool(uri, "/usr/share/cups/ipptool/ipp-2.0.test", {}, report);
  // A job is cancelled only by an administrator: requesting-user-name is no identity.
  const std::set<std::string> cancel = {
      "RFC 8011 section 4.3.3: Cancel-Job Operation (completed job)"};
  // A run that broke off early would list no failures and look like a success, so a minimum of
  // passes is asked for too.
  EXPECT_GE(passedTests(ipp20.out), 10u) << ipp20.out;
  std::set<std::string> failed = failedTests(ipp20.out);
  // What remains after taking out the accepted failure. set_difference needs both ranges sorted,
  // which std::set guarantees. The accepted test may also pass without upsetting the check.
  std::set<std::string> unexpected;
  std::set_difference(failed.begin(), failed.end(), cancel.begin(), cancel.end(),
                      std::inserter(unexpected, unexpected.end()));
  EXPECT_TRUE(unexpected.empty()) << ipp20.out;

  const auto everywhere =
      server.ipptool(uri, "/usr/share/cups/ipptool/ipp-everywhere.test", {}, report);
  EXPECT_GE(passedTests(everywhere.out), 10u) << everywhere.out;
  failed = failedTests(everywhere.out);
  // The one test of the required attributes fails on those a document printer cannot claim
  // (overrides-supported, printer-supply, pwg-raster-document-sheet-back): see the README.
  const std::string required = "PWG 5100.14 section 5.1/5.2 - Required Operations and Attributes";
  // Taken off the list here because it is judged on its own below, attribute by attribute, instead
  // of being excused as a whole.
  failed.erase(required);
  for (const std::string& name : cancel) failed.erase(name);
  EXPECT_TRUE(failed.empty()) << everywhere.out;
  const size_t at = everywhere.out.find(required);
  // Has to stop the test here: substr with npos as its start would throw.
  ASSERT_NE(at, std::string::npos);
  const std::string block = everywhere.out.substr(at, everywhere.out.find("\n    ", at + 80) - at);
  std::smatch expected;
  std::string rest = block;
  std::set<std::string> misses;
  const std::regex miss("EXPECTED: ([a-z-]+)");
  // Each turn takes the first remaining attribute name and goes on with the text behind it. The
  // match points into `rest`, so the name is copied out before `rest` is replaced.
  while (std::regex_search(rest, expected, miss)) {
    misses.insert(expected[1]);
    rest = expected.suffix();
  }
  const std::set<std::string> allowed = {"overrides-supported", "printer-supply",
                                         "printer-supply-description",
                                         "pwg-raster-document-sheet-back"};
  // A one-way check: an attribute outside the list fails, while a listed one that is no longer
  // missed does not.
  for (const std::string& name : misses) EXPECT_TRUE(allowed.count(name)) << name << "\n" << block;
}

}  // namespace
}  // namespace folio::printer_app::testing
