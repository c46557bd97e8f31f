// The program as a DOS application's batch file runs it, mailing what it wrote to a real server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "mail/mail_peers.h"
#include "platform/codepage.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::mail {
namespace {

using namespace testing;
using folio::testing::readFile;

// Runs the built program in a scratch folder against a real SMTP server and checks what a batch
// file could see: the exit status, stderr, the documents left on disk and the message the server
// took. A test starts its server first, because the settings file needs the port, then writes the
// settings and the text to print, and runs folioprn(). The scratch folder ties the steps together:
// the program is handed it along with a documents folder beneath it, so an attachment can be
// compared with the file written there.
class MailingProgram : public ::testing::Test {
 protected:
  // Adds the test certificate as trusted, so a secure connection to localhost passes verification,
  // and keeps the documents inside the scratch folder.
  folio::testing::ProgramResult folioprn(std::vector<std::string> args) {
    std::vector<std::pair<std::string, std::string>> env = {
        {"FOLIOPRN_HEADLESS", "1"},
        {"XDG_DOCUMENTS_DIR", docs().string()},
        {"FOLIOPRN_MAIL_CAFILE", testCertificate().certificate}};
    return folio::testing::runProgram(
        {FOLIOPRN_BINARY, std::move(args), std::move(env), dir.path().string()});
  }
  std::filesystem::path docs() const { return dir.path() / "docs"; }

  // The settings a DOS installation keeps beside its programs, in Windows-1252 and in capitals.
  void writeSettings(const char* name, int port, bool secure, const char* smtpPassword) {
    const std::string lines[23] = {
        "localhost", std::to_string(port), "Ventas Madrid <Ventas@Firma.ES>",
        "Cliente.Mayorista@Example.COM", "", "", "Adjunto el listado de facturas de Diciembre.",
        "Facturaci\xF3n Diciembre", "", kUser, kPassword, "", "3", ".F.", ".T.", ".F.", ".F.",
        "4000", "", secure ? ".T." : ".F.", smtpPassword, "ISO-8859-1", "QUOTED-PRINTABLE"};
    std::string text;
    // Line numbers start at 1, so i = 1 with port 2525 gives "LINEA 2 :=2525". What stands before
    // the ":=" plays no part in the value.
    for (int i = 0; i < 23; ++i) text += "LINEA " + std::to_string(i + 1) + " :=" + lines[i] + "\r\n";
    dir.write(name, text);
  }

  folio::testing::TempDir dir;
};

TEST_F(MailingProgram, APdfJobWithEmail1ReachesTheServerOverStartTls) {
  SmtpServer server(SmtpSecurity::StartTls);
  writeSettings("MAILDAT1.TXT", server.port(), true, kPassword);
  // Written in capitals and asked for in small letters below, so the run also covers finding the
  // text in any case. The form feed starts a second page.
  dir.write("FACTURAS.TXT", "FACTURAS DE DICIEMBRE\r\n\x0c" "Pagina 2\r\n");
  // A link left at the trace's name: the trace replaces it and leaves its target alone.
  dir.write("victim.txt", "keep me");
  // The link's target is relative, so it resolves beside the link, to the victim.txt just written.
  std::filesystem::create_symlink("victim.txt", dir.file("maildat1.log"));
  auto result = folioprn({"facturas.txt", "80", "/LOOK8/EMAIL1/DEL", "Facturas Diciembre"});
  ASSERT_EQ(result.status, 0) << result.err;

  // The server is a process of its own, so up to five seconds are allowed for its first message to
  // appear after the program ends.
  auto messages = server.messages(std::chrono::seconds(5));
  ASSERT_EQ(messages.size(), 1u) << server.log();
  EXPECT_EQ(messages[0].envelope.find("login")->second, kUser);
  EXPECT_EQ(messages[0].envelope.find("encrypted")->second, "yes");
  ReadMessage m = readBack(messages[0]);
  EXPECT_EQ(m.header("From"), "Ventas Madrid <Ventas@Firma.ES>");
  EXPECT_EQ(m.header("To"), "Cliente.Mayorista@Example.COM");
  EXPECT_EQ(m.header("Subject"), "Facturaci\xC3\xB3n Diciembre");
  EXPECT_EQ(m.bodyText, "Adjunto el listado de facturas de Diciembre.");
  EXPECT_EQ(m.bodyCharset, "iso-8859-1");
  ASSERT_EQ(m.attachments.size(), 1u);
  // The document the back-end wrote, its name whole although it holds a blank.
  EXPECT_EQ(m.attachments[0].fileName, "Facturas Diciembre.pdf");
  EXPECT_EQ(m.attachments[0].bytes, readFile(docs() / "Facturas Diciembre.pdf"));
  EXPECT_TRUE(m.attachments[0].bytes.starts_with("%PDF-1.3"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("FACTURAS.TXT")));

  EXPECT_NE(result.err.find("folioprn: Information: Sending mail... please wait...  \n"),
            std::string::npos) << result.err;
  EXPECT_NE(result.err.find("folioprn: Information: An email was sent...  \n"), std::string::npos);
  EXPECT_EQ(readFile(dir.file("victim.txt")), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("maildat1.log")));
  const std::string trace = readFile(dir.file("maildat1.log"));
  // Shows that a login was traced with its content masked; without it, the search for secrets
  // below could pass on a trace that never got as far as AUTH.
  EXPECT_NE(trace.find("> AUTH <hidden>"), std::string::npos) << trace;
  expectNoSecret(trace, trace);
  expectNoSecret(result.err, result.err);
}

TEST_F(MailingProgram, APdfJobWithEmailReachesTheServerThroughTheSecondFile) {
  SmtpServer server(SmtpSecurity::Plain);
  writeSettings("maildat2.txt", server.port(), false, "not-the-password-of-this-mode");
  dir.write("list.txt", "AB\r\n");
  // With no document name given, list.txt becomes list.pdf.
  auto result = folioprn({"list.txt", "80", "/LOOK8/EMAIL"});
  ASSERT_EQ(result.status, 0) << result.err;
  auto messages = server.messages(std::chrono::seconds(5));
  ASSERT_EQ(messages.size(), 1u) << server.log();
  EXPECT_EQ(messages[0].envelope.find("login")->second, kUser);
  ReadMessage m = readBack(messages[0]);
  EXPECT_EQ(m.header("Subject"), "Facturaci\xC3\xB3n Diciembre");
  ASSERT_EQ(m.attachments.size(), 1u);
  EXPECT_EQ(m.attachments[0].bytes, readFile(docs() / "list.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("maildat1.log")));
  expectNoSecret(result.err, result.err);
}

TEST_F(MailingProgram, TheDocumentOfTheChosenOutputIsTheOneAttached) {
  SmtpServer server(SmtpSecurity::Plain);
  writeSettings("maildat2.txt", server.port(), false, "");
  dir.write("list.txt", "A;B\r\n");
  // /LOOK6 chooses the CSV output; the PDF option after it does not make a PDF to mail.
  auto result = folioprn({"list.txt", "80", "/LOOK8/LOOK6/EMAIL/NOVER"});
  ASSERT_EQ(result.status, 0) << result.err;
  auto messages = server.messages(std::chrono::seconds(5));
  ASSERT_EQ(messages.size(), 1u);
  ReadMessage m = readBack(messages[0]);
  ASSERT_EQ(m.attachments.size(), 1u);
  EXPECT_EQ(m.attachments[0].fileName, "list.csv");
  EXPECT_EQ(m.attachments[0].bytes, readFile(docs() / "list.csv"));
  EXPECT_EQ(result.err, "");  // /NOVER: no box, and nothing went wrong
}

TEST_F(MailingProgram, AMailThatWasNotSentIsExitStatus5AndTheDocumentStays) {
  SmtpServer server(SmtpSecurity::Plain);
  writeSettings("MAILDAT1.TXT", server.port(), false, "Clave-Equivocada");
  dir.write("list.txt", "AB\r\n");
  // /NOVER silences the boxes but must change neither the status nor the reason on stderr, which
  // are what a batch file has to go by.
  for (const char* options : {"/LOOK8/EMAIL1", "/LOOK8/EMAIL1/NOVER"}) {
    auto result = folioprn({"list.txt", "80", options});
    EXPECT_EQ(result.status, 5) << options << result.err;
    EXPECT_NE(result.err.find("folioprn: correo no enviado (maildat1.txt): Login denied\n"),
              std::string::npos) << result.err;
    EXPECT_TRUE(std::filesystem::exists(docs() / "list.pdf"));
    expectNoSecret(result.err, result.err);
  }
  EXPECT_TRUE(server.messages().empty());
}

// A settings file that is a pipe nobody writes to, an endless device or a folder ends the mail
// at once with a line that says what it is; the document stays.
TEST_F(MailingProgram, ASettingsFileThatIsNoPlainFileIsRefusedAndSaidSo) {
  dir.write("r.txt", "AB\r\n");
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* said;
  };
  for (const auto& c : {
           // The expected text stops before the accented letter, so the match does not depend on
           // how stderr encodes it.
           Case{"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                "es una tuber"},
           Case{"/dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
                "es un dispositivo"},
           Case{"folder", [](const auto& p) { std::filesystem::create_directory(p); },
                "es una carpeta"},
       }) {
    SCOPED_TRACE(c.name);
    const auto settings = dir.file("maildat1.txt");
    // The name has to be free here, as none of the three can be made over an existing entry.
    c.make(settings);
    // Opening a pipe without a writer normally blocks and /dev/zero has no end, so coming back
    // from this call is itself part of the test.
    auto result = folioprn({"r.txt", "80", "/LOOK8/EMAIL1/NOVER", "doc"});
    EXPECT_EQ(result.status, 5) << result.err;
    EXPECT_NE(result.err.find("folioprn: correo no enviado (maildat1.txt): maildat1.txt "),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_TRUE(std::filesystem::exists(docs() / "doc.pdf"));
    // Removes the link and not the device it points to, and an empty folder as well, which frees
    // the name for the next case.
    std::filesystem::remove(settings);
  }
}

}  // namespace
}  // namespace folio::mail
