// The message before it meets a server: headers, body part and the trace's silence on secrets.
#include "mail/mail_message.h"

#include <gtest/gtest.h>

#include "mail/body_text.h"
#include "mail/mail_connection.h"
#include "mail/mail_trace.h"
#include "support/temp_dir.h"

namespace folio::mail {
namespace {

// Fixes the time and the message id, so that the Date and Message-ID lines can be compared as
// whole strings.
std::vector<std::string> headersOf(const MailMessage& message) {
  return messageHeaders(message, std::chrono::system_clock::from_time_t(1797811200), "<id@x>");
}

TEST(MailMessage, MailboxListsSplitOutsideQuotesAndBrackets) {
  // Both the semicolon and the comma separate mailboxes, but the comma inside the quoted name does
  // not. Blanks around an entry are trimmed, and the trailing comma adds no empty entry.
  EXPECT_EQ(mailboxes(" a@x.es; \"P\xC3\xA9rez, Juan\" <j@x.es> ,<k@x.es>,"),
            (std::vector<std::string>{"a@x.es", "\"P\xC3\xA9rez, Juan\" <j@x.es>", "<k@x.es>"}));
  EXPECT_EQ(addressOf("\"Ventas\" <Ventas@Firma.ES>"), "Ventas@Firma.ES");
  EXPECT_EQ(addressOf("  Ventas@Firma.ES "), "Ventas@Firma.ES");
  // The CR and the LF each become a space, which gives the two blanks in the result; the address
  // stays on one line and cannot start another command. In the next case the CR is at the end, so
  // it is trimmed away.
  EXPECT_EQ(addressOf("<a@x.es\r\nRCPT TO:b@y.es>"), "a@x.es  RCPT TO:b@y.es");
  EXPECT_EQ(addressOf("a@x.es\r"), "a@x.es");
}

TEST(MailMessage, NoValueCanAddAHeader) {
  MailMessage message;
  message.from = "a@x.es\rBcc: spy@evil.example";
  message.to = "b@y.es\nX-Injected: 1";
  message.subject = "Hola\r\nBcc: spy@evil.example";
  message.replyTo = "r@x.es\x01";
  // Two things are checked on each line: no control character from the values is left in it, and
  // none of the smuggled text has become a header of its own. The text may remain inside the value
  // it came in.
  for (const auto& line : headersOf(message)) {
    EXPECT_EQ(line.find_first_of("\r\n\x01"), std::string::npos) << line;
    EXPECT_FALSE(line.starts_with("Bcc") || line.starts_with("X-Injected")) << line;
  }
}

TEST(MailMessage, HeadersInOrderWithPriorityAndReceipt) {
  // The bcc address must be absent from the expected lines, since every recipient can read the
  // headers. Addresses keep their case, the semicolon in To becomes a comma, and the receipt goes
  // to the bare address of From, not to replyTo.
  MailMessage message{.from = "Ventas <Ventas@Firma.ES>",
                      .to = "A@X.ES; b@y.es",
                      .cc = "C@X.ES",
                      .bcc = "hidden@x.es",
                      .replyTo = "Responder@Firma.ES",
                      .subject = "Listado",
                      .body = "",
                      .charset = "",
                      .encoding = "",
                      .priority = 1,
                      .readReceipt = true,
                      .attachments = {}};
  EXPECT_EQ(headersOf(message),
            (std::vector<std::string>{"From: Ventas <Ventas@Firma.ES>", "To: A@X.ES, b@y.es",
                                      "Cc: C@X.ES", "Reply-To: Responder@Firma.ES",
                                      "Subject: Listado", "Date: Mon, 21 Dec 2026 00:00:00 +0000",
                                      "Message-ID: <id@x>", "X-Priority: 1 (Highest)",
                                      "X-MSMail-Priority: High", "Importance: High",
                                      "Disposition-Notification-To: <Ventas@Firma.ES>"}));
}

TEST(MailMessage, PriorityThreeAndUnknownPrioritiesSendNoHeaders) {
  // 3 is the normal priority and needs no header; 0, 6 and -1 lie outside 1 to 5 and are treated
  // the same way instead of being clamped.
  for (long long priority : {3LL, 0LL, 6LL, -1LL}) EXPECT_TRUE(priorityHeaders(priority).empty());
  EXPECT_EQ(priorityHeaders(5).front(), "X-Priority: 5 (Lowest)");
}

TEST(MailMessage, TextThatIsNotAsciiGoesAsEncodedWordsThatNeverSplitACharacter) {
  std::string subject;
  for (int i = 0; i < 40; ++i) subject += "\xE2\x82\xAC";  // the euro sign, three bytes
  std::string encoded = headerText(subject);
  size_t words = 0;
  for (size_t at = 0; (at = encoded.find("=?UTF-8?Q?", at)) != std::string::npos; ++words) {
    // The search starts after the ten characters of the opening marker. Its last question mark
    // followed by the equals sign of =E2 would otherwise be taken for the end of the word.
    size_t end = encoded.find("?=", at + 10);
    ASSERT_NE(end, std::string::npos);
    std::string word = encoded.substr(at, end + 2 - at);
    // RFC 2047 allows an encoded word 75 characters. The markers take 12, which leaves 63, or
    // seven euro signs of nine characters, so 40 of them need at least six words.
    EXPECT_LE(word.size(), 75u);
    EXPECT_EQ((word.size() - 12) % 9, 0u) << word;  // whole euro signs, =E2=82=AC each
    at = end;
  }
  EXPECT_GT(words, 1u);
  EXPECT_EQ(headerText("Listado"), "Listado");
  // In the Q encoding a space is written as an underscore.
  EXPECT_EQ(headerText("Facturaci\xC3\xB3n 2026"), "=?UTF-8?Q?Facturaci=C3=B3n_2026?=");
}

TEST(MailMessage, AttachmentNamesCannotBreakTheirHeader) {
  EXPECT_EQ(attachmentName("/home/v/Documents/list.pdf"), "list.pdf");
  // CR, LF and the double quote each become an underscore: the first two would end the header
  // line, the quote would end the quoted file name.
  EXPECT_EQ(attachmentName("/d/a\r\nX-Evil: 1\".pdf"), "a__X-Evil: 1_.pdf");
  EXPECT_EQ(attachmentName("/d/Facturaci\xC3\xB3n.pdf"), "=?UTF-8?Q?Facturaci=C3=B3n=2Epdf?=");
  // The lone byte F3 is not valid UTF-8, so the name is read as windows-1252 and gives the same
  // result as the UTF-8 spelling above.
  EXPECT_EQ(attachmentName("/d/Facturaci\xF3n.pdf"), "=?UTF-8?Q?Facturaci=C3=B3n=2Epdf?=");  // 1252
}

TEST(MailMessage, AttachmentsGetTheirMediaTypeByExtension) {
  struct Case {
    const char* name;
    const char* type;
  };
  // The extension counts in any case, as LIST.PDF and a.Ods show, and only in the last part of the
  // path: the dot in the folder d.pdf gives noext no type.
  for (const auto& c :
       {Case{"/d/LIST.PDF", "application/pdf"}, Case{"a.csv", "text/csv"},
        Case{"a.rtf", "application/rtf"}, Case{"a.xls", "application/vnd.ms-excel"},
        Case{"a.Ods", "application/vnd.oasis.opendocument.spreadsheet"},
        Case{"noext", "application/octet-stream"}, Case{"/d.pdf/noext", "application/octet-stream"},
        Case{"a.xyz", "application/octet-stream"}})
    EXPECT_EQ(mediaTypeOf(c.name), c.type) << c.name;
}

TEST(MailMessage, TheBodyIsConvertedToItsCharsetOrSaysWhyNot) {
  const std::string text = "A\xC3\xB1o \xE2\x82\xAC";  // "Año €"
  // The charset and encoding asked for, then the converted bytes, the charset label and encoding
  // really used, and how many notes explain a request that was not followed.
  struct Case {
    const char* charset;
    const char* encoding;
    std::string bytes;
    const char* label;
    const char* used;
    size_t notes;
  };
  // ISO-8859-1 has no euro sign, so it becomes EUR, while windows-1252 has it at 0x80. An unknown
  // charset, or one whose quote would add a parameter to the header, falls back to UTF-8 with a
  // note. 7bit is turned down for utf-8 because this text has bytes above 127, and an unknown
  // encoding likewise gives quoted-printable and a note.
  for (const auto& c : {
           Case{"", "", text, "UTF-8", "quoted-printable", 0},
           Case{"ISO-8859-1", "base64", "A\xF1o EUR", "ISO-8859-1", "base64", 0},
           Case{"windows-1252", "8BIT", "A\xF1o \x80", "windows-1252", "8bit", 0},
           Case{"no-such-charset", "", text, "UTF-8", "quoted-printable", 1},
           Case{"utf-8\"; x=\"", "", text, "UTF-8", "quoted-printable", 1},
           Case{"utf-8", "uuencode", text, "utf-8", "quoted-printable", 1},
           Case{"utf-8", "7bit", text, "utf-8", "quoted-printable", 1},
       }) {
    // The bytes are in the target charset but not yet transfer-encoded, which is why the base64
    // row expects plain text.
    BodyPart part = bodyPart(text, c.charset, c.encoding);
    EXPECT_EQ(part.bytes, c.bytes) << c.charset;
    EXPECT_EQ(part.charset, c.label) << c.charset;
    EXPECT_EQ(part.encoding, c.used) << c.charset << " " << c.encoding;
    EXPECT_EQ(part.notes.size(), c.notes) << c.charset << " " << c.encoding;
  }
  // The look-alike of a letter depends on the locale's tables; that it is ASCII does not.
  BodyPart ascii = bodyPart(text, "us-ascii", "7bit");
  EXPECT_TRUE(ascii.bytes == "Ano EUR" || ascii.bytes == "A?o EUR") << ascii.bytes;
  EXPECT_EQ(ascii.encoding, "7bit");
}

TEST(MailMessage, ASecureConnectionIsImplicitTlsOnlyOnItsPort) {
  // The last argument is the port where TLS starts with the connection. A secure connection to
  // another port uses STARTTLS, and without the secure flag even port 465 stays plain.
  EXPECT_EQ(endpoint("h", 465, true, 465).security, Security::ImplicitTls);
  EXPECT_EQ(endpoint("h", 587, true, 465).security, Security::StartTls);
  EXPECT_EQ(endpoint("h", 465, false, 465).security, Security::Plain);
  EXPECT_TRUE(checkEndpoint({"smtp.firma.es", 25, Security::Plain}));
  EXPECT_TRUE(checkEndpoint({"::1", 25, Security::Plain}));
  // An empty host, ports outside 1 to 65535, and hosts with an at sign, a slash or a space are
  // refused; the colons of ::1 above are allowed.
  for (const Endpoint& bad :
       {Endpoint{"", 25}, Endpoint{"smtp.firma.es", 0}, Endpoint{"smtp.firma.es", 65536},
        Endpoint{"a@evil.example", 25}, Endpoint{"evil.example/x?", 25}, Endpoint{"h h", 25}})
    EXPECT_FALSE(checkEndpoint(bad)) << bad.host << ":" << bad.port;
}

TEST(MailTrace, ShowsTheConversationButNoCredential) {
  folio::testing::TempDir dir;
  const auto path = dir.file("trace.log").string();
  {
    MailTrace trace(path);
    ASSERT_TRUE(trace.open());
    trace.note("Connected to 127.0.0.1");
    trace.fromServer("220 mail.test ESMTP\r\n");
    trace.toServer("EHLO host\r\n");
    trace.fromServer("250-mail.test\r\n250 AUTH PLAIN LOGIN\r\n");
    trace.toServer("AUTH PLAIN AFZlbnRhcwBDbGF2ZQ==\r\n");  // with its initial response
    trace.fromServer("535 5.7.8 Authentication credentials invalid\r\n");
    // AUTH LOGIN sends the user name and password as bare lines with no command word, so the trace
    // has to remember the exchange. Both answers are left out entirely, and the 235 reply ends the
    // silence: MAIL FROM is shown again.
    trace.toServer("AUTH LOGIN\r\n");
    trace.fromServer("334 VXNlcm5hbWU6\r\n");
    trace.toServer("VmVudGFz\r\n");
    trace.fromServer("334 UGFzc3dvcmQ6\r\n");
    trace.toServer("Q2xhdmU=\r\n");
    trace.fromServer("235 2.7.0 Authentication successful\r\n");
    trace.toServer("MAIL FROM:<a@x.es>\r\n");
    trace.toServer("DATA\r\n");
    trace.messageData(600);
    // The two pieces add up to one line of 663 bytes, so the size of the message is traced but not
    // its text.
    trace.messageData(63);
    trace.fromServer("250 OK\r\n");
    trace.toServer("USER Ventas\r\n");
    trace.fromServer("+OK\r\n");
    trace.toServer("PASS Clave\r\n");
    trace.fromServer("+OK Logged in.\r\n");
    trace.toServer("LIST\r\n");
  }
  EXPECT_EQ(folio::testing::readFile(path),
            "* Connected to 127.0.0.1\n< 220 mail.test ESMTP\n> EHLO host\n< 250-mail.test\n"
            "< 250 AUTH PLAIN LOGIN\n> AUTH <hidden>\n"
            "< 535 5.7.8 Authentication credentials invalid\n> AUTH <hidden>\n"
            "< 334 VXNlcm5hbWU6\n< 334 UGFzc3dvcmQ6\n< 235 2.7.0 Authentication successful\n"
            "> MAIL FROM:<a@x.es>\n> DATA\n> <message, 663 bytes>\n< 250 OK\n> USER <hidden>\n"
            "< +OK\n> PASS <hidden>\n< +OK Logged in.\n> LIST\n");
}

// The trace goes to a new file of its owner's: whatever held the name, a link to another file
// included, is replaced, and what the link pointed to stays as it was.
TEST(MailTrace, IsANewFileOfItsOwnerAndALinkAtItsNameIsReplacedNotFollowed) {
  folio::testing::TempDir dir;
  const auto victim = dir.write("victim.txt", "keep me");
  const auto path = dir.file("maildat1.log");
  // The link holds only the file name, which resolves against the folder of the link itself.
  std::filesystem::create_symlink(victim.filename(), path);
  {
    MailTrace trace(path.string());
    ASSERT_TRUE(trace.open());
    trace.note("Connected");
  }
  EXPECT_EQ(folio::testing::readFile(victim), "keep me");
  ASSERT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(folio::testing::readFile(path), "* Connected\n");
  // Owner read and write only, since a mail conversation can hold addresses and server details.
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Nothing else is left in the folder: the file was made beside the name and took it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

  // A folder cannot be replaced by a file, so open() fails, and the count of three entries shows
  // that no temporary file stays behind.
  std::filesystem::create_directory(dir.file("folder.log"));
  EXPECT_FALSE(MailTrace(dir.file("folder.log").string()).open());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

}  // namespace
}  // namespace folio::mail
