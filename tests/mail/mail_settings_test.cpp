// The settings files: how a line becomes a value, how values are typed, which file is read.
#include "mail/mail_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/temp_dir.h"

namespace folio::mail {
namespace {

using folio::testing::TempDir;

// Follows a settings file from disk to typed values without a network: findSettingsFile picks the
// file for the mode, AFILELOAD splits it into UTF-8 lines, typeSettings turns them into fields,
// and attachmentList decides what goes with the mail. A line's position gives its meaning and its
// label does not, so an index in these tests is the file's line number less one. The tests work on
// literal lines or on files in a temporary folder of their own.
TEST(MailSettings, AValueIsWhatFollowsTheFirstAssignmentCutTo80Characters) {
  // Exactly the limit. Two blanks before it make 82 characters; the first 80 are the blanks and 78
  // letters, and 78 letters remain once the blanks go.
  const std::string eighty(80, 'x');
  struct Case {
    std::string line;
    ValueLength length;
    std::string value;
  };
  // A line without ":=" gives up its first character and the rest is the value, so
  // "Xsmtp.firma.es" yields "smtp.firma.es". In the accent case the literal is split before "b",
  // which is a hex digit and would otherwise be read as part of the escape.
  for (const auto& c : {
           Case{"Puerto:=587", ValueLength::Cut, "587"},
           Case{"Servidor:=   smtp.Firma.ES", ValueLength::Cut, "smtp.Firma.ES"},
           Case{"Clave:=a:=b", ValueLength::Cut, "a:=b"},
           Case{"Vacio:=", ValueLength::Cut, ""},
           Case{"Largo:=" + eighty + "yz", ValueLength::Cut, eighty},
           // The cut comes before the blanks go: leading blanks count in the 80.
           Case{"Largo:=  " + eighty, ValueLength::Cut, std::string(78, 'x')},
           Case{"Cuerpo:= " + eighty + "yz", ValueLength::Whole, eighty + "yz"},
           Case{"Xsmtp.firma.es", ValueLength::Cut, "smtp.firma.es"},
           Case{"X  " + eighty + "yz", ValueLength::Cut, std::string(78, 'x')},
           Case{"", ValueLength::Cut, ""},
           // 80 characters, not bytes: an accented letter is one.
           Case{":=" + std::string(79, 'a') +
                    "\xC3\xB1"
                    "b",
                ValueLength::Cut, std::string(79, 'a') + "\xC3\xB1"},
       }) {
    EXPECT_EQ(MP(c.line, c.length), c.value) << c.line;
  }
}

TEST(MailSettings, NumbersAndYesNoAreTypedByTheirBeginning) {
  // Lines not set below have a label and no value.
  std::vector<std::string> lines(kSettingsLines, "x:=");
  // The leading digits make the number and the rest is ignored; "abc" has none and gives 0, while
  // "-20" keeps its sign.
  lines[1] = "Puerto:=587 (submission)";
  lines[12] = "Prioridad:=abc";
  lines[17] = "Espera:=-20";
  lines[13] = "Acuse:=.F.";  // capitals: still no
  lines[14] = "Traza:=.f.";
  lines[15] = "POP:=false";  // only ".f." says no
  lines[16] = "SinAuth:=.T.";
  // Empty does not begin with ".f." either, so it counts as yes.
  lines[19] = "Seguro:=";
  MailSettings s = typeSettings(lines);
  EXPECT_EQ(s.port, 587);
  EXPECT_EQ(s.priority, 0);
  EXPECT_EQ(s.timeoutMs, -20);
  EXPECT_FALSE(s.readReceipt);
  EXPECT_FALSE(s.trace);
  EXPECT_TRUE(s.popBeforeSmtp);
  EXPECT_TRUE(s.withoutLogin);
  EXPECT_TRUE(s.secure);
}

TEST(MailSettings, AShortFileReadsItsMissingLinesAsEmpty) {
  MailSettings s = typeSettings({"S:=smtp.firma.es", "P:=25", "De:=Ventas@Firma.ES"});
  EXPECT_EQ(s.server, "smtp.firma.es");
  EXPECT_EQ(s.from, "Ventas@Firma.ES");
  EXPECT_EQ(s.to, "");
  EXPECT_EQ(s.timeoutMs, 0);
  // A missing yes/no line follows the same rule as an empty one and reads as yes, while a missing
  // number is 0.
  EXPECT_TRUE(s.withoutLogin);
  EXPECT_EQ(s.encoding, "");
}

TEST(MailSettings, LoadingKeepsLetterCaseAndOneLineIsOneValueHoweverLong) {
  TempDir dir;
  const std::string body(350, 'B');
  auto path = dir.write("m.txt",
                        "S:=Smtp.Firma.ES  \r\nP:=25\r\nDe:=A\r\nPara:=B\r\nCC:=\r\n"
                        "BCC:=\r\nCuerpo:=" +
                            body + "\r\nAsunto:=Listado\r\n");
  auto lines = AFILELOAD(path.string());
  ASSERT_TRUE(lines);
  // Eight line ends make eight lines; the last one does not open an empty ninth.
  ASSERT_EQ(lines->size(), 8u);
  MailSettings s = typeSettings(*lines);
  EXPECT_EQ(s.server, "Smtp.Firma.ES");  // trailing blanks and the CR gone, case kept
  EXPECT_EQ(s.body, body);
  EXPECT_EQ(s.subject, "Listado");  // not pushed down by the long body
}

TEST(MailSettings, LoadingTakesLineEndsAndCodePagesAsEditorsWriteThem) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // In the 1252 case the byte F3 becomes C3 B3 and 80, the euro sign, becomes E2 82 AC. Text that
  // is already UTF-8 must come through unchanged, not converted twice.
  for (const auto& c : {
           Case{"lf", "a:=1\nb:=2\n", {"a:=1", "b:=2"}},
           Case{"cr only", "a:=1\rb:=2\r", {"a:=1", "b:=2"}},
           Case{"no final end", "a:=1\r\nb:=2", {"a:=1", "b:=2"}},
           Case{"empty", "", {}},
           // Windows-1252, as a DOS or Windows program writes it, arrives as UTF-8.
           Case{"1252",
                "Asunto:=Facturaci\xF3n \x80\r\n",
                {"Asunto:=Facturaci\xC3\xB3n \xE2\x82\xAC"}},
           Case{"utf-8", "Asunto:=Facturaci\xC3\xB3n\n", {"Asunto:=Facturaci\xC3\xB3n"}},
       }) {
    auto lines = AFILELOAD(dir.write("f.txt", c.bytes).string());
    ASSERT_TRUE(lines) << c.name;
    EXPECT_EQ(*lines, c.lines) << c.name;
  }
  // A missing file is a failure, whereas the empty one above succeeds with no lines.
  EXPECT_FALSE(AFILELOAD(dir.file("none.txt").string()));
}

// A settings file of the largest size taken gives its first 23 lines; one byte more and it is
// no settings file.
TEST(MailSettings, OnlyTheFirst23LinesCountAndAFileOver64KiBIsRefused) {
  TempDir dir;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "L" + std::to_string(i) + ":=" + std::to_string(i) + "\n";
  text.resize(64 * 1024, 'z');
  auto lines = AFILELOAD(dir.write("big.txt", text).string());
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), kSettingsLines);
  EXPECT_EQ(lines->back(), "L23:=23");
  auto over = AFILELOAD(dir.write("over.txt", text + "z").string());
  ASSERT_FALSE(over);
  EXPECT_NE(over.message().find("pasa de 64 KiB"), std::string::npos) << over.message();
}

TEST(MailSettings, TheAttachmentListComesFromLine9OrIsTheDocument) {
  EXPECT_EQ(attachmentList("{\"a.pdf\",\"b.csv\"}", "/d/list.pdf"),
            (std::vector<std::string>{"a.pdf", "b.csv"}));
  // Without braces and quotes the blank after the comma stays in the name; trimming is not done at
  // this stage.
  EXPECT_EQ(attachmentList("a.pdf, b.csv", "/d/list.pdf"),
            (std::vector<std::string>{"a.pdf", " b.csv"}));
  EXPECT_EQ(attachmentList("   ", "/d/Mis Listados/list.pdf"),
            (std::vector<std::string>{"/d/Mis Listados/list.pdf"}));  // one name, blanks and all
  EXPECT_EQ(attachmentList("", "/d/list.pdf"), (std::vector<std::string>{"/d/list.pdf"}));
}

TEST(MailSettings, TheFileOfTheModeIsFoundByItsDosNameInAnyCase) {
  TempDir dir;
  auto previous = std::filesystem::current_path();
  // The search takes no folder and looks in the current one, which belongs to the whole process.
  std::filesystem::current_path(dir.path());
  dir.write("MAILDAT1.TXT", "");
  dir.write("MailDat2.Txt", "");
  auto one = findSettingsFile(1);
  // Mode 7 gets the second file too, so that file is not tied to the number 2.
  auto two = findSettingsFile(7);
  std::filesystem::remove(dir.file("MAILDAT1.TXT"));
  // MailDat2.Txt is still there, but mode 1 does not fall back on it.
  auto none = findSettingsFile(1);
  // Restored before the first ASSERT, which leaves the test when it fails and would strand later
  // tests in this folder.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(std::filesystem::path(*one).filename(), "MAILDAT1.TXT");
  EXPECT_EQ(std::filesystem::path(*two).filename(), "MailDat2.Txt");
  EXPECT_FALSE(none);
}

TEST(MailSettings, TheExampleFileReadsAsTheReadmeSaysIt) {
  auto lines = AFILELOAD(FOLIOPRN_SOURCE_DIR "/examples/MAILDAT1.TXT");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), kSettingsLines);
  MailSettings s = typeSettings(*lines);
  EXPECT_EQ(s.server, "smtp.example.com");
  EXPECT_EQ(s.port, 587);
  EXPECT_EQ(s.from, "Ventas <ventas@example.com>");
  EXPECT_EQ(s.attachments, "");
  EXPECT_EQ(s.priority, 3);
  // The example has to spell out ".f." on these five lines, since leaving one empty would switch
  // it on.
  EXPECT_FALSE(s.readReceipt || s.trace || s.popBeforeSmtp || s.withoutLogin);
  EXPECT_EQ(s.timeoutMs, 30000);
  EXPECT_TRUE(s.secure);
  EXPECT_EQ(s.encoding, "quoted-printable");
}

}  // namespace
}  // namespace folio::mail
