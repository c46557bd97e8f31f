// CORREO through real servers: what arrives, read back as a mail program reads it, what the
// user is shown, and what the trace and stderr never show.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "mail/correo.h"
#include "mail/mail_connection.h"
#include "mail/mail_peers.h"
#include "mail/mail_trace.h"
#include "mail/smtp_delivery.h"
#include "platform/codepage.h"
#include "support/recording_ui.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::mail {
namespace {

using namespace testing;
using folio::testing::readFile;
using Settings = std::map<int, std::string>;

// Sends mail through CORREO, or through sendMail directly, to servers the tests start, and
// compares the message received, the boxes shown and the text of the trace and stderr. A typical
// test takes smtpSettings for its server's port, changes single lines by number and calls send(),
// which writes the settings file, runs CORREO and keeps stderr in err. CORREO works from the
// current folder, so the fixture makes its scratch folder current during each test. A server keeps
// what it has received, so message counts cover every send of the test so far.
const std::string kSending = "Sending mail... please wait...  ";
const std::string kSent = "An email was sent...  ";
// The blanks at the end belong to the text, because boxes are compared whole.
const std::string kNotSent =
    "Cannot contact the mail server, please verify parameter or the connection...  ";
const MailOptions kQuiet{.email = true, .smtp = false, .preview = false, .quiet = true, .mailedOutput = false};

// A settings file as its users write them: a label, ":=" and the value on each of 23 lines,
// in Windows-1252 (the values here are given in UTF-8 and converted).
std::string settingsText(const Settings& values) {
  // One label for each line, in file order. They are there for the reader of the file; the program
  // goes by position.
  static const char* const kLabels[] = {
      "Servidor SMTP", "Puerto", "De", "Para", "CC", "CCO", "Mensaje", "Asunto", "Adjuntos",
      "Usuario", "Clave", "Servidor POP", "Prioridad", "Acuse de recibo", "Traza",
      "POP antes de SMTP", "Sin autenticacion", "Espera", "Responder a", "Conexion segura",
      "Clave SMTP", "Juego de caracteres", "Codificacion"};
  std::string text;
  for (int line = 1; line <= 23; ++line) {
    auto value = values.find(line);
    // The file holds Windows-1252: a euro sign given as E2 82 AC is written as the single byte 80.
    text += std::string(kLabels[line - 1]) + ":=" +
            platform::utf8ToAnsi(value == values.end() ? "" : value->second) + "\r\n";
  }
  return text;
}

// Mode 1 on a plain-text server, logging on, everything else off.
Settings smtpSettings(int port) {
  return {{1, "127.0.0.1"}, {2, std::to_string(port)}, {3, "Ventas <Ventas@Firma.ES>"},
          {4, "Cliente@Example.COM"}, {7, "Adjunto el listado."}, {8, "Listado"},
          {10, kUser}, {11, kPopPassword}, {13, "3"}, {14, ".f."}, {15, ".f."}, {16, ".f."},
          {17, ".f."}, {18, "5000"}, {20, ".f."}, {21, kPassword}};
}

class Delivery : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    document = dir.write("list.pdf", documentBytes()).string();
  }
  // Runs before the members are destroyed, so the process has left the scratch folder by the time
  // dir goes.
  void TearDown() override { std::filesystem::current_path(previous_); }

  static std::string documentBytes() {
    std::string bytes = "%PDF-1.3\n";
    // 7 and 256 share no factor, so 1024 steps run four times through all 256 byte values, among
    // them zero, CR, LF and those above 127, which a transfer as text would damage.
    for (int i = 0; i < 1024; ++i) bytes += static_cast<char>(i * 7 % 256);
    return bytes;
  }

  // CORREO with the settings written as the mode's file; stderr kept in `err`.
  bool send(const Settings& values, int mode = 1, MailOptions options = {}) {
    dir.write(mode == 1 ? "MAILDAT1.TXT" : "maildat2.txt", settingsText(values));
    // Keeps the boxes of this call only, so boxTexts() never mixes two sends.
    ui.boxes.clear();
    ::testing::internal::CaptureStderr();
    bool sent = CORREO(document, options, mode);
    // Each capture has to end before another starts; Google Test allows one at a time.
    err = ::testing::internal::GetCapturedStderr();
    return sent;
  }

  // Marks a stop box with "stop: ", so comparing one list checks kind, text and order together.
  // The title is checked on the way.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : ui.boxes) {
      EXPECT_EQ(box.title, "Information");
      texts.push_back((box.kind == gui::BoxKind::Stop ? "stop: " : "") + box.text);
    }
    return texts;
  }

  folio::testing::TempDir dir;
  folio::testing::RecordingUi ui;
  std::string document;
  std::string err;

 private:
  std::filesystem::path previous_;
};

TEST_F(Delivery, EveryValueArrivesAsWrittenWithTheLoginOverPlainText) {
  SmtpServer server(SmtpSecurity::Plain);
  // The byte FA followed by "m" is not valid UTF-8, so an attachment treated as text and converted
  // would not come back equal.
  std::string csv = "N\xFAmero;Importe\r\n1;10,50\r\n";
  dir.write("datos.csv", csv);
  Settings values = smtpSettings(server.port());
  values[5] = "Copia@Example.COM";
  values[6] = "Oculta@Example.COM";
  values[7] = "Estimado cliente: a\xC3\xB1o 2026, total 10 \xE2\x82\xAC. Saludos.";
  values[8] = "Facturaci\xC3\xB3n de Diciembre";
  values[9] = "{\"LIST.PDF\",\"DATOS.CSV\"}";  // DOS names, found in any case
  values[13] = "2";
  values[14] = ".t.";
  values[15] = ".t.";
  values[19] = "Responder@Firma.ES";
  // This character set has the euro sign, unlike ISO-8859-1, so the body can be carried in it
  // without loss.
  values[22] = "ISO-8859-15";
  values[23] = "quoted-printable";
  ASSERT_TRUE(send(values)) << err;

  auto messages = server.messages(std::chrono::seconds(5));
  ASSERT_EQ(messages.size(), 1u) << server.log();
  const auto& envelope = messages[0].envelope;
  EXPECT_EQ(envelope.find("mail_from")->second, "Ventas@Firma.ES");
  std::vector<std::string> recipients;
  for (auto [at, end] = envelope.equal_range("rcpt_to"); at != end; ++at)
    recipients.push_back(at->second);
  // A multimap keeps equal keys in the order they were added, so this checks the order as well:
  // To, Cc, then the blind copy.
  EXPECT_EQ(recipients, (std::vector<std::string>{"Cliente@Example.COM", "Copia@Example.COM",
                                                  "Oculta@Example.COM"}));
  EXPECT_EQ(envelope.find("login")->second, kUser);
  EXPECT_EQ(envelope.find("mechanism")->second, "PLAIN");

  ReadMessage m = readBack(messages[0]);
  EXPECT_EQ(m.defects, "");
  EXPECT_EQ(m.header("From"), "Ventas <Ventas@Firma.ES>");
  EXPECT_EQ(m.header("To"), "Cliente@Example.COM");
  EXPECT_EQ(m.header("Cc"), "Copia@Example.COM");
  // The blind copy travels in the envelope alone; a header would show it to the other recipients.
  EXPECT_EQ(m.headers.count("Bcc"), 0u);
  EXPECT_EQ(m.header("Reply-To"), "Responder@Firma.ES");
  EXPECT_EQ(m.header("Subject"), "Facturaci\xC3\xB3n de Diciembre");
  EXPECT_EQ(m.header("X-Priority"), "2 (High)");
  EXPECT_EQ(m.header("Disposition-Notification-To"), "<Ventas@Firma.ES>");
  EXPECT_FALSE(m.header("Date").empty());
  EXPECT_EQ(m.bodyType, "text/plain");
  EXPECT_EQ(m.bodyCharset, "iso-8859-15");
  EXPECT_EQ(m.bodyEncoding, "quoted-printable");
  // The euro sign is 80 in the settings file, E2 82 AC in UTF-8 and A4 here; the n with tilde is
  // F1 in both single-byte sets.
  EXPECT_EQ(m.bodyBytes, "Estimado cliente: a\xF1o 2026, total 10 \xA4. Saludos.");
  EXPECT_EQ(m.bodyText, values[7]);
  ASSERT_EQ(m.attachments.size(), 2u);
  EXPECT_EQ(m.attachments[0].fileName, "list.pdf");
  EXPECT_EQ(m.attachments[0].type, "application/pdf");
  EXPECT_EQ(m.attachments[0].bytes, documentBytes());
  EXPECT_EQ(m.attachments[1].fileName, "datos.csv");
  EXPECT_EQ(m.attachments[1].type, "text/csv");
  EXPECT_EQ(m.attachments[1].bytes, csv);

  EXPECT_EQ(boxTexts(), (std::vector<std::string>{kSending, kSent}));
  const std::string trace = readFile(dir.file("maildat1.log"));
  EXPECT_NE(trace.find("> AUTH <hidden>"), std::string::npos) << trace;
  // Only the login is masked; addresses, even that of the blind copy, can be read in the trace.
  EXPECT_NE(trace.find("> RCPT TO:<Oculta@Example.COM>"), std::string::npos) << trace;
  expectNoSecret(trace, "trace");
  expectNoSecret(err, "stderr");
}

TEST_F(Delivery, StartTlsIsRequiredAndTheCertificateVerifiedAgainstTheAddedCaFile) {
  // Offering LOGIN alone makes the sender use it, where the previous test used PLAIN.
  SmtpServer server(SmtpSecurity::StartTls, "LOGIN");
  // Takes the variable away for the first send, whatever the environment of the test run holds.
  folio::testing::ScopedEnv noCa("FOLIOPRN_MAIL_CAFILE", std::nullopt);
  Settings values = smtpSettings(server.port());
  values[15] = ".t.";
  values[20] = ".t.";  // secure, on a port other than 465
  values[1] = "localhost";

  EXPECT_FALSE(send(values)) << "without the CA file the certificate is not trusted";
  EXPECT_NE(err.find("correo no enviado (maildat1.txt): "), std::string::npos) << err;
  EXPECT_NE(err.find("certificate"), std::string::npos) << err;
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{kSending, "stop: " + kNotSent}));

  // Server and settings stay the same, so trust in the certificate is the one thing that differs
  // between the two sends.
  folio::testing::ScopedEnv ca("FOLIOPRN_MAIL_CAFILE", testCertificate().certificate);
  ASSERT_TRUE(send(values)) << err;
  auto messages = server.messages(std::chrono::seconds(5));
  // Two sends, one message: the one that failed verification left nothing behind.
  ASSERT_EQ(messages.size(), 1u) << server.log();
  EXPECT_EQ(messages[0].envelope.find("encrypted")->second, "yes");
  EXPECT_EQ(messages[0].envelope.find("mechanism")->second, "LOGIN");
  EXPECT_EQ(messages[0].envelope.find("login")->second, kUser);
  const std::string trace = readFile(dir.file("maildat1.log"));
  EXPECT_NE(trace.find("> AUTH <hidden>"), std::string::npos) << trace;
  expectNoSecret(trace, "trace");
  expectNoSecret(err, "stderr");
}

// A secure setting is STARTTLS required: a server that does not offer it, or refuses it when
// asked, gets neither the login nor the message in the clear.
TEST_F(Delivery, SecureMailIsNotSentWhereStartTlsIsMissingOrRefused) {
  folio::testing::ScopedEnv ca("FOLIOPRN_MAIL_CAFILE", testCertificate().certificate);
  for (SmtpSecurity security : {SmtpSecurity::Plain, SmtpSecurity::RefusesStartTls}) {
    SCOPED_TRACE(security == SmtpSecurity::Plain ? "not offered" : "refused");
    // Made inside the loop, so each case has a server with no messages yet.
    SmtpServer server(security);
    Settings values = smtpSettings(server.port());
    values[1] = "localhost";
    values[15] = ".t.";
    values[20] = ".t.";  // secure, on a port other than 465
    ui.boxes.clear();
    EXPECT_FALSE(send(values));
    EXPECT_NE(err.find("correo no enviado (maildat1.txt): "), std::string::npos) << err;
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kSending, "stop: " + kNotSent}));
    EXPECT_TRUE(server.messages().empty()) << server.log();
    const std::string trace = readFile(dir.file("maildat1.log"));
    EXPECT_EQ(trace.find("> AUTH"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("> MAIL FROM"), std::string::npos) << trace;
  }
}

TEST_F(Delivery, ImplicitTlsDeliversOnTheVerifiedConnection) {
  // Port 465 is the system's; the sender is asked for implicit TLS on the test server's port.
  SmtpServer server(SmtpSecurity::ImplicitTls);
  folio::testing::ScopedEnv ca("FOLIOPRN_MAIL_CAFILE", testCertificate().certificate);
  MailMessage message;
  message.from = "Ventas@Firma.ES";
  message.to = "Cliente@Example.COM";
  message.subject = "Listado";
  message.body = "Adjunto.";
  // The accented letter and the blank make the file name one that a mail header cannot carry as
  // plain ASCII; it must read back the same.
  const auto named = dir.write("Facturaci\xC3\xB3n Diciembre.pdf", "%PDF-1.3\n");
  message.attachments = {document, named.string()};
  MailTrace none;
  SmtpDelivery delivery{{"localhost", server.port(), Security::ImplicitTls},
                        Login{kUser, kPassword},
                        std::chrono::seconds(5)};
  const Status sent = sendMail(delivery, message, none);
  ASSERT_TRUE(sent) << sent.message();
  auto messages = server.messages(std::chrono::seconds(5));
  ASSERT_EQ(messages.size(), 1u) << server.log();
  EXPECT_EQ(messages[0].envelope.find("encrypted")->second, "yes");
  EXPECT_EQ(messages[0].envelope.find("login")->second, kUser);
  ReadMessage m = readBack(messages[0]);
  EXPECT_EQ(m.defects, "");
  EXPECT_EQ(m.attachments.at(0).bytes, documentBytes());
  EXPECT_EQ(m.attachments.at(1).fileName, "Facturaci\xC3\xB3n Diciembre.pdf");

  ::unsetenv("FOLIOPRN_MAIL_CAFILE");
  // The same delivery object serves all three sends while the variable changes between them, so
  // the CA file has to be looked up at each send and not remembered from the first.
  EXPECT_FALSE(sendMail(delivery, message, none));  // the system store alone does not know it
  ::setenv("FOLIOPRN_MAIL_CAFILE", "/nonexistent/ca.pem", 1);
  // A CA file that cannot be read makes the mail fail with the variable named, so the user learns
  // which setting to look at.
  const Status unreadable = sendMail(delivery, message, none);
  EXPECT_FALSE(unreadable);
  EXPECT_NE(unreadable.message().find("FOLIOPRN_MAIL_CAFILE"), std::string::npos);
}

TEST_F(Delivery, ATrustedCertificateForAnotherHostIsRefused) {
  const Certificate& other = testCertificate("mail.example");
  SmtpServer server(SmtpSecurity::ImplicitTls, "PLAIN", other);
  // The server's own certificate is the trusted one, so trust is not in question and only the host
  // name can fail: it was made for mail.example and the connection goes to localhost.
  folio::testing::ScopedEnv ca("FOLIOPRN_MAIL_CAFILE", other.certificate);
  MailMessage message;
  message.from = "Ventas@Firma.ES";
  message.to = "Cliente@Example.COM";
  message.attachments = {document};
  MailTrace none;
  SmtpDelivery delivery{{"localhost", server.port(), Security::ImplicitTls},
                        Login{kUser, kPassword},
                        std::chrono::seconds(5)};
  const Status refused = sendMail(delivery, message, none);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.message().find("host name 'localhost'"), std::string::npos)
      << refused.message();
  EXPECT_TRUE(server.messages().empty());
}

// The office document of /LOOK9 is a spreadsheet stored as .odt: it is labelled by its own
// mimetype entry, not taken for a text by its extension.
TEST_F(Delivery, AnOpenDocumentIsLabelledAsItSaysItIs) {
  SmtpServer server(SmtpSecurity::Plain);
  MailMessage message;
  message.from = "Ventas@Firma.ES";
  message.to = "Cliente@Example.COM";
  message.subject = "Hoja";
  message.attachments = {FOLIOPRN_SOURCE_DIR "/tests/mail/fixtures/spreadsheet.odt", document};
  MailTrace none;
  // No login is given, so the message is handed over without AUTH.
  SmtpDelivery delivery{{"localhost", server.port(), Security::Plain}, std::nullopt,
                        std::chrono::seconds(5)};
  const Status sent = sendMail(delivery, message, none);
  ASSERT_TRUE(sent) << sent.message();
  auto messages = server.messages(std::chrono::seconds(5));
  ASSERT_EQ(messages.size(), 1u) << server.log();
  ReadMessage m = readBack(messages[0]);
  ASSERT_EQ(m.attachments.size(), 2u);
  EXPECT_EQ(m.attachments[0].type, "application/vnd.oasis.opendocument.spreadsheet");
  EXPECT_EQ(m.attachments[1].type, "application/pdf");
}

TEST_F(Delivery, AMailThatCannotGoSaysWhyAndSendsNothing) {
  SmtpServer server(SmtpSecurity::Plain);
  SilentServer silent;
  // Holds its port during the whole test, so no other process can start listening there and turn
  // the refusal into an answer.
  ClosedPort closed;
  struct Case {
    const char* name;
    Settings changes;
    const char* said;
  };
  // Each case spoils one point of settings that otherwise deliver. "onnect" leaves out the first
  // letter so that either case matches. The silent server gets a timeout of 800 ms to keep the
  // wait short, "smtp" as a port reads as 0, and one missing attachment stops the mail although
  // LIST.PDF exists.
  for (const auto& c : {
           Case{"wrong password", {{21, "Clave-Equivocada"}}, "Login denied"},
           Case{"server not there", {{2, std::to_string(closed.port())}}, "onnect"},
           Case{"server never answers", {{2, std::to_string(silent.port())}, {18, "800"}},
                "timed out"},
           Case{"port not a number", {{2, "smtp"}}, "puerto 0"},
           Case{"no server", {{1, ""}}, "no hay servidor"},
           Case{"no recipient", {{4, ""}}, "no hay destinatario"},
           Case{"missing attachment", {{9, "LIST.PDF,NOEXISTE.PDF"}}, "NOEXISTE.PDF\" no existe"},
       }) {
    Settings values = smtpSettings(server.port());
    for (const auto& [line, value] : c.changes) values[line] = value;
    EXPECT_FALSE(send(values)) << c.name;
    // The reason has to be the first thing on stderr, with nothing printed before it.
    EXPECT_TRUE(err.starts_with("folioprn: correo no enviado (maildat1.txt): ")) << c.name << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << c.name << ": " << err;
    expectNoSecret(err, c.name);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kSending, "stop: " + kNotSent})) << c.name;
  }
  // One server serves all the cases, so a single look after the loop covers those that reached it.
  EXPECT_TRUE(server.messages().empty());
}

TEST_F(Delivery, NoverShowsNoBoxButTheMissingFileStopsAlways) {
  SmtpServer server(SmtpSecurity::Plain);
  Settings values = smtpSettings(server.port());
  EXPECT_TRUE(send(values, 1, kQuiet));
  EXPECT_TRUE(ui.boxes.empty());
  values[21] = "Clave-Equivocada";
  EXPECT_FALSE(send(values, 1, kQuiet));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_NE(err.find("correo no enviado"), std::string::npos);  // the caller still hears it

  std::filesystem::remove(dir.file("MAILDAT1.TXT"));
  // Neither file exists now: the first was just removed and this test never wrote the second.
  for (int mode : {1, 2}) {
    ui.boxes.clear();
    ::testing::internal::CaptureStderr();
    // Called directly, because send() would write the settings file again.
    EXPECT_FALSE(CORREO(document, kQuiet, mode));
    err = ::testing::internal::GetCapturedStderr();
    const std::string file = mode == 1 ? "Maildat1.txt" : "Maildat2.txt";
    // The only box shown: the search for the file comes before the box about sending, and the
    // quiet option does not hold this one back.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"stop:  (" + file + ") Mail data file not found"}));
    EXPECT_NE(err.find("maildat" + std::to_string(mode) + ".txt"), std::string::npos) << err;
  }
}

TEST_F(Delivery, BadSettingsFilesGetAClearAnswer) {
  std::string binary;
  // 131 is odd, so every byte value turns up, 16 times in 4096 bytes, line ends included.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // 64 KiB is the largest size still loaded, so the last case fails on its content and not on its
  // length.
  for (const auto& c : {Case{"empty", ""}, Case{"binary", binary},
                        Case{"64 KiB in one line", std::string(64 << 10, '\xFF')}}) {
    dir.write("MAILDAT1.TXT", c.bytes);
    ui.boxes.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(CORREO(document, {}, 1)) << c.name;
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("correo no enviado (maildat1.txt): "), std::string::npos) << c.name;
    EXPECT_EQ(boxTexts().back(), "stop: " + kNotSent) << c.name;
  }
}

TEST_F(Delivery, AShortFileSendsWithTheDefaultsOfItsMissingLines) {
  SmtpServer server(SmtpSecurity::StartTls);
  folio::testing::ScopedEnv ca("FOLIOPRN_MAIL_CAFILE", testCertificate().certificate);
  // Missing lines read as empty: secure (STARTTLS), no login, trace on, POP asked without a
  // POP server, which is skipped.
  dir.write("MAILDAT1.TXT", "S:=localhost\r\nP:=" + std::to_string(server.port()) +
                                "\r\nDe:=Ventas@Firma.ES\r\nPara:=Cliente@Example.COM\r\n");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(CORREO(document, {}, 1));
  err = ::testing::internal::GetCapturedStderr();
  // Asking for POP without naming a server is reported on stderr but does not stop the mail.
  EXPECT_NE(err.find("sin servidor POP"), std::string::npos) << err;
  auto messages = server.messages(std::chrono::seconds(5));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].envelope.find("encrypted")->second, "yes");
  // An empty login in the envelope means the client never logged on.
  EXPECT_EQ(messages[0].envelope.find("login")->second, "");
  ReadMessage m = readBack(messages[0]);
  EXPECT_EQ(m.bodyCharset, "utf-8");
  EXPECT_EQ(m.attachments.at(0).bytes, documentBytes());  // line 9 empty: the document
  EXPECT_TRUE(std::filesystem::exists(dir.file("maildat1.log")));
}

TEST_F(Delivery, TheAutomationModeTakesOnlyTheValuesOfTheMailObjects) {
  SmtpServer server(SmtpSecurity::Plain);
  dir.write("b.csv", "1;2\r\n");
  Settings values = smtpSettings(server.port());
  values[5] = "Copia@Example.COM";
  values[6] = "Oculta@Example.COM";
  values[9] = "list.pdf, b.csv ";  // blanks around the names are trimmed in this mode
  values[11] = kPassword;            // the SMTP password of this mode
  values[21] = "not-this-one";
  // Names under .invalid never resolve, so a POP logon attempted in this mode would make the send
  // fail.
  values[12] = "pop.nowhere.invalid";
  values[13] = "1";
  // This and the next two lines ask for a receipt, a trace and POP first; the checks below show
  // that this mode takes none of them.
  values[14] = ".t.";
  values[15] = ".t.";
  values[16] = ".t.";
  values[19] = "Responder@Firma.ES";
  values[22] = "ISO-8859-1";
  values[7] = "A\xC3\xB1o";
  ASSERT_TRUE(send(values, 2)) << err;
  values[17] = "";  // login switched off: anything but .f.
  ASSERT_TRUE(send(values, 2)) << err;

  auto messages = server.messages(std::chrono::seconds(5));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].envelope.count("rcpt_to"), 1u);
  EXPECT_EQ(messages[0].envelope.find("login")->second, kUser);
  EXPECT_EQ(messages[1].envelope.find("login")->second, "");
  ReadMessage m = readBack(messages[0]);
  for (const char* absent : {"Cc", "Reply-To", "X-Priority", "Disposition-Notification-To"})
    EXPECT_EQ(m.headers.count(absent), 0u) << absent;
  EXPECT_EQ(m.bodyCharset, "utf-8");
  EXPECT_EQ(m.bodyText, "A\xC3\xB1o");
  ASSERT_EQ(m.attachments.size(), 2u);
  EXPECT_EQ(m.attachments[1].fileName, "b.csv");
  EXPECT_FALSE(std::filesystem::exists(dir.file("maildat1.log")));
}

TEST_F(Delivery, PopBeforeSmtpLogsOnToTheMailboxFirst) {
  SmtpServer server(SmtpSecurity::Plain);
  PopServer pop;
  Settings values = smtpSettings(server.port());
  values[12] = "127.0.0.1:" + std::to_string(pop.port());
  values[15] = ".t.";
  values[16] = ".t.";
  values[17] = "";  // the POP login is what lets this sender relay
  ASSERT_TRUE(send(values)) << err;
  EXPECT_NE(pop.log().find(std::string("Login: user=<") + kUser + ">"), std::string::npos)
      << pop.log();
  ASSERT_EQ(server.messages(std::chrono::seconds(5)).size(), 1u);
  const std::string trace = readFile(dir.file("maildat1.log"));
  EXPECT_NE(trace.find("<hidden>"), std::string::npos) << trace;
  // The sender's address does not contain kUser, so a match could only come from the logon.
  EXPECT_EQ(trace.find(kUser), std::string::npos) << trace;  // the login name neither
  expectNoSecret(trace, "trace");

  values[11] = "Buzon-Equivocado";
  EXPECT_FALSE(send(values));
  // The reason names the POP server, which tells this failure apart from one of the SMTP server.
  EXPECT_NE(err.find("POP 127.0.0.1:"), std::string::npos) << err;
  expectNoSecret(err, "stderr");
  EXPECT_EQ(server.messages().size(), 1u);  // the second never reached the SMTP server
}

TEST_F(Delivery, ASecurePopLogOnIsOnTheVerifiedConnectionToo) {
  SmtpServer server(SmtpSecurity::StartTls);
  PopServer pop(/*tls=*/true);
  // Both servers use the certificate for localhost, so one CA file covers the two connections.
  folio::testing::ScopedEnv ca("FOLIOPRN_MAIL_CAFILE", testCertificate().certificate);
  Settings values = smtpSettings(server.port());
  values[1] = "localhost";
  values[12] = "localhost:" + std::to_string(pop.port());  // not 995: STLS, required
  values[16] = ".t.";
  values[20] = ".t.";
  ASSERT_TRUE(send(values)) << err << pop.log();
  // Read once, so that the positions found below all belong to the same text.
  const std::string log = pop.log();
  const size_t login = log.find(std::string("Login: user=<") + kUser + ">");
  ASSERT_NE(login, std::string::npos) << log;
  // Looks only at the line of this login, from its start to the next line end, so ", TLS,"
  // elsewhere in the log does not count. If the log stops without a line end, the length is too
  // large and substr takes the rest.
  EXPECT_NE(log.substr(login, log.find('\n', login) - login).find(", TLS,"), std::string::npos)
      << log;
  ASSERT_EQ(server.messages(std::chrono::seconds(5)).size(), 1u);
}

}  // namespace
}  // namespace folio::mail
