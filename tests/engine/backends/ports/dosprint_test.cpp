// The DOS text back-end: the placement rule byte for byte, the print file's life, and the ports
// that take it or refuse it. The text viewer and the port dialog have files of their own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/backends/ports/dosprint_fixture.h"

namespace folio::engine {
namespace {

// The print head's buffer in front of memory.
class StringSink final : public io::ByteWriter {
 public:
  // The base is built before memory_, so the sink is attached in the body, where the member
  // exists.
  StringSink() { attach(&memory_); }
  // Shows only what has left the writer's buffer; call flush() first.
  const std::string& bytes() const { return memory_.data(); }

 private:
  io::MemorySink memory_;
};

// ---- The placement rule on the print head.

struct HeadCase {
  // Used as the suffix of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  std::function<void(PrintHead&)> ops;
  std::string expected;
};

class Placement : public ::testing::TestWithParam<HeadCase> {};

TEST_P(Placement, WritesExactlyTheseBytes) {
  StringSink sink;
  // Each case starts with a new head at row 0, column 0.
  PrintHead head(sink);
  GetParam().ops(head);
  sink.flush();
  EXPECT_EQ(sink.bytes(), GetParam().expected);
}

// The head moves only forwards. A row further down costs one CR LF each, a column further right
// one blank each. A smaller column in the same row is reached by CR and blanks, and a row above
// only by FF CR, from where rows count from 0 again.
INSTANTIATE_TEST_SUITE_P(
    Rule, Placement,
    ::testing::Values(
        HeadCase{"FirstRowBeginsWithCrLf", [](PrintHead& h) { h.place(1, 0, "A"); }, "\r\nA"},
        HeadCase{"DownSeveralRows", [](PrintHead& h) { h.place(3, 2, "A"); }, "\r\n\r\n\r\n  A"},
        HeadCase{"RowAboveStartsANewSheet",
                 [](PrintHead& h) {
                   h.place(3, 0, "A");
                   // Row 2 lies above row 3, so a new sheet begins: FF CR, then two CR LF down to
                   // row 2 and one blank to column 1.
                   h.place(2, 1, "B");
                 },
                 "\r\n\r\n\r\nA\f\r\r\n\r\n B"},
        HeadCase{"BackToRowZeroIsASheet",
                 [](PrintHead& h) {
                   h.place(2, 0, "A");
                   h.place(0, 0, "B");
                 },
                 "\r\n\r\nA\f\rB"},
        HeadCase{"SmallerColumnOverprints",
                 [](PrintHead& h) {
                   h.place(0, 5, "ABCDE");
                   // After "ABCDE" the head is at column 10. Column 2 is behind it, so a CR and
                   // two blanks lead there and "x" prints over the same line.
                   h.place(0, 2, "x");
                 },
                 "     ABCDE\r  x"},
        HeadCase{"SameColumnWritesNothingBetween",
                 [](PrintHead& h) {
                   h.place(0, 3, "ab");
                   // "ab" from column 3 leaves the head at 5, just where "cd" is wanted.
                   h.place(0, 5, "cd");
                 },
                 "   abcd"},
        HeadCase{"ControlBytesTakeAColumn",
                 [](PrintHead& h) {
                   h.place(0, 0, "\x0F");
                   // The control byte counts as one column although it prints nothing: the head is
                   // at 1, so two blanks and not three lead to column 3.
                   h.place(0, 3, "x");
                   h.place(0, 0, "");
                 },
                 "\x0F  x\r"},
        HeadCase{"EjectThenHomeIsFfCr",
                 [](PrintHead& h) {
                   h.place(1, 4, "A");
                   h.eject();
                   // After an eject the head is already on a new sheet, so going home adds no
                   // second FF.
                   h.place(0, 0, "");
                 },
                 "\r\n    A\f\r"},
        HeadCase{"RunOfDashes", [](PrintHead& h) { h.placeRun(1, 2, '-', 4); }, "\r\n  ----"},
        HeadCase{"EmptyRunOnlyPositions",
                 [](PrintHead& h) {
                   // A run of no characters still moves the head, so the "x" placed at the same
                   // spot needs nothing in front of it.
                   h.placeRun(1, 2, '-', 0);
                   h.place(1, 2, "x");
                 },
                 "\r\n  x"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PrintHead, OutputLargerThanTheSinkBufferArrivesWhole) {
  StringSink sink;
  PrintHead head(sink);
  std::string expected;
  std::string line(70000, 'x');  // longer than the buffer on its own
  for (int row = 1; row <= 40; ++row) {
    head.place(row, row % 7, line);
    // The run starts at column 0 behind the long line, so it comes after a CR in the same row. Row
    // 1 gives CR LF, one blank, the line, CR and four dashes.
    head.placeRun(row, 0, '-', 3 + row);
    expected += "\r\n" + std::string(static_cast<size_t>(row % 7), ' ') + line + "\r" +
                std::string(static_cast<size_t>(3 + row), '-');
  }
  sink.flush();
  EXPECT_EQ(sink.bytes().size(), expected.size());
  // EXPECT_TRUE keeps a failure from printing both strings, which are over 2.8 million bytes each.
  EXPECT_TRUE(sink.bytes() == expected);
}

TEST_F(DosPrint, AReportReachesTheFilePortByteForByte) {
  ASSERT_NE(engine->Init(), nullptr);
  // Port names are taken in any case; cPort below holds the upper-case form with the colon as
  // given.
  engine->SelPrinter(false, false, false, std::nullopt, "lpt1:");
  engine->BeginDoc("list");
  engine->SetPreviewSize(2);
  // Called before BeginPage(), so 0x0F is written at column 0 and takes a column; the CR after it
  // in kTwoPageReport brings the page back to 0.
  engine->CondenDos();
  engine->BeginPage();
  twoPageReport(*engine);
  engine->EndDoc();
  engine->Release();

  EXPECT_EQ(engine->cPort, "LPT1:");
  EXPECT_EQ(readFile(port), kTwoPageReport);
  EXPECT_FALSE(engine->outputFailed());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(spoolDirEmpty()) << "the print file outlives the document";
}

TEST_F(DosPrint, AFilePortHoldsExactlyTheLastPrintFile) {
  // Much longer than the new output, so that anything kept from the old file would show.
  fs::path existing = tmp.write("old.prn", std::string(5000, 'Z'));
  // Set after the fixture has made the engine and still obeyed: the setting is not fixed when the
  // engine is made.
  ScopedEnv to{"FOLIOPRN_PORT_LPT1", existing.string()};
  job([](TPRINTBASE& e) { e.PrintData(1, 0, "new"); });
  EXPECT_EQ(readFile(existing), "\r\nnew");
}

struct JobCase {
  const char* name;
  std::function<void(TPRINTBASE&)> page;
  std::string expected;
};

class DosPrintJob : public DosPrint, public ::testing::WithParamInterface<JobCase> {};

TEST_P(DosPrintJob, SendsExactlyTheseBytes) {
  job(GetParam().page);
  EXPECT_EQ(readFile(port), GetParam().expected);
}

// job() ends the document without EndPage(), so FF CR appears only where the page function asks
// for it. A horizontal line includes both end columns: 5 to 9 is five dashes, while 5 to 4 is none
// and only moves the head.
INSTANTIATE_TEST_SUITE_P(
    Operations, DosPrintJob,
    ::testing::Values(
        JobCase{"BoldIsPlacedTwice",
                [](TPRINTBASE& e) { e.PrintData(2, 3, "AB", std::nullopt, std::nullopt, true); },
                "\r\n\r\n   AB\r   AB"},
        JobCase{"HorizontalLineIsDashes", [](TPRINTBASE& e) { e.PrintLine(3, 5, 3, 9); },
                "\r\n\r\n\r\n     -----"},
        JobCase{"BackwardLineOnlyPositions", [](TPRINTBASE& e) { e.PrintLine(2, 5, 2, 4); },
                "\r\n\r\n     "},
        JobCase{"VerticalLinesBoxesAndImagesDrawNothing",
                [](TPRINTBASE& e) {
                  // The empty result also shows that these calls do not move the head: not even a
                  // CR LF is written.
                  e.PrintLine(1, 1, 4, 1);
                  e.PrintRectangle(1, 1, 4, 4);
                  e.PrintRoundRectangle(1, 1, 4, 4);
                  e.PrintImage(1, 1, 4, 4, "logo.jpg");
                },
                ""},
        JobCase{"PageEndThenBeginIsFfCr",
                [](TPRINTBASE& e) {
                  e.EndPage();
                  e.BeginPage();
                },
                "\f\r"},
        JobCase{"MarginsAddAndFractionsDrop",
                [](TPRINTBASE& e) {
                  e.SetLMargin(2);
                  e.SetTMargin(1);
                  // Row 1.7 with a top margin of 1 is row 2, and column 3.9 with a left margin of
                  // 2 is column 5. Rounding would have given row 3 and column 6.
                  e.PrintData(1.7, 3.9, "x");
                },
                "\r\n\r\n     x"},
        JobCase{"AlignmentBlanksComeFromTheEngine",
                [](TPRINTBASE& e) {
                  // Right-aligned in a width of 6, "abc" gets 6 - 3 = 3 blanks in front.
                  e.PrintData(1, 0, "abc", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              "R", 6);
                },
                "\r\n   abc"}),
    [](const auto& row) { return std::string(row.param.name); });

// A job for a file or device port writes into the port as the report runs, and nowhere else.
TEST_F(DosPrint, AFilePortIsWrittenWhileTheReportRunsWithoutAPrintFile) {
  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(false, false, false, std::nullopt, "LPT1");
  engine->BeginDoc("list");
  engine->BeginPage();
  std::string expected;
  for (int row = 1; row <= 10000; ++row) {  // more than the head's and the file's buffers
    engine->PrintData(row, 0, "line of a long report");
    expected += "\r\nline of a long report";
  }
  // Checked before EndDoc(). The loop has produced 10000 times 23 bytes, of which the last may
  // still be in a buffer, so the test asks for some bytes and not for all of them.
  EXPECT_GT(fs::file_size(port), 0u) << "the port waits for the end of the document";
  EXPECT_TRUE(spoolDirEmpty()) << "the bytes go through a print file first";
  engine->EndDoc();
  EXPECT_EQ(readFile(port), expected);
  EXPECT_FALSE(engine->outputFailed());
  EXPECT_TRUE(ui.boxes.empty());
}

// A print file is made where something else takes it at the end: the viewer, or a CUPS queue.
TEST_F(DosPrint, ThePrintFileIsCreatedAfreshInTheTemporaryFolderAndGoesWithTheEngine) {
  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(false, true);
  engine->BeginDoc("list");
  engine->PrintData(1, 1, "x");

  // Copied because the engine, and TempFile with it, is gone when the checks after reset() need
  // the path.
  fs::path file = engine->TempFile;
  EXPECT_EQ(file.parent_path(), spoolDir);
  EXPECT_TRUE(file.filename().string().starts_with("T"));
  EXPECT_EQ(file.extension(), ".prn");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Destroying the engine has to remove the file by itself, since neither EndDoc() nor Release()
  // has run.
  engine.reset();  // the job is abandoned before EndDoc
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(spoolDirEmpty());
  EXPECT_FALSE(fs::exists(port));
}

TEST_F(DosPrint, APlantedFileOfTheCandidateNameIsNeitherFollowedNorWritten) {
  ui.onViewer = [&](const gui::TextViewerSetup& setup) {
    FakeViewer viewer(setup.content);
    setup.buttons[3].action(viewer);  // Imprimir
  };
  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(false, true, false, std::nullopt, "LPT1");
  // SelPrinter() has already put a candidate name in TempFile, but the file is made only by
  // BeginDoc(). Between the two the test can take the name with a link.
  fs::path planted = spoolDir / fs::path(engine->TempFile).filename();
  fs::path victim = tmp.write("victim", "keep");
  fs::create_symlink(victim, planted);
  engine->BeginDoc("list");
  engine->PrintData(1, 0, "x");
  // Finding the name taken, BeginDoc() moved on to another one and did not open what was there.
  EXPECT_NE(engine->TempFile, planted.string());
  engine->EndDoc();
  EXPECT_EQ(readFile(victim), "keep");
  EXPECT_EQ(readFile(port), "\r\nx");
}

// ---- Port names.

struct PortCase {
  // `port` is what cPort must hold afterwards and is read only for accepted names.
  const char* given;
  bool accepted;
  const char* port;
};

class PortName : public DosPrint, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortName, IsCheckedAgainstTheDosPorts) {
  ASSERT_NE(engine->Init(), nullptr);
  // A refused name shows no dialog even when one is asked for.
  bool select = !GetParam().accepted;
  engine->SelPrinter(select, false, false, std::nullopt, GetParam().given);
  EXPECT_EQ(engine->lPrError, !GetParam().accepted);
  if (GetParam().accepted) {
    EXPECT_EQ(engine->cPort, GetParam().port);
    EXPECT_TRUE(ui.boxes.empty());
    return;
  }
  // The refused name is not stored. An accepted "prn" would have become "PRN", so the lower case
  // tells the two apart.
  EXPECT_EQ(engine->cPort, "prn");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].title, "");
  EXPECT_EQ(ui.boxes[0].text, message(13));
  EXPECT_TRUE(ui.lists.empty()) << "no dialog after a refused name";
}

// Case does not matter and the colon is optional; the name is kept in upper case with the colon
// only if it was given. An empty name counts as a name and is refused, unlike no name at all,
// which gives PRN in the test below.
INSTANTIATE_TEST_SUITE_P(Names, PortName,
                         ::testing::Values(PortCase{"lpt2:", true, "LPT2:"},
                                           PortCase{"LPT1", true, "LPT1"},
                                           PortCase{"PRN LPT1", true, "PRN LPT1"},
                                           PortCase{"prn", true, "PRN"},
                                           PortCase{"COM1:", false, ""},
                                           PortCase{"LPT7:", false, ""}, PortCase{"", false, ""}));

TEST_F(DosPrint, WithoutANameOrADialogThePortIsPrn) {
  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(false, false);
  EXPECT_EQ(engine->cPort, "PRN");
  EXPECT_FALSE(engine->lPrError);
}

TEST_F(DosPrint, PrnIsTheFirstParallelPort) {
  job([](TPRINTBASE& e) { e.PrintData(1, 0, "x"); }, "PRN");
  // The fixture maps only LPT1 to this file, so bytes found here show that PRN used the setting of
  // LPT1.
  EXPECT_EQ(readFile(port), "\r\nx");
}

// ---- Ports that cannot take the file.

struct RefusalCase {
  const char* name;
  const char* port;
  const char* setting;  // FOLIOPRN_PORT_<name> of the port, "{tmp}" standing for a test folder
  std::vector<std::string> said;  // parts of the failure text
};

class PortRefusal : public DosPrint, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PortRefusal, IsAnOutputFailure) {
  const RefusalCase& c = GetParam();
  std::optional<std::string> setting;
  // A std::string cannot be made from a null pointer, so nullptr in the table stays an empty
  // optional, which differs from an empty setting.
  if (c.setting) {
    setting = c.setting;
    if (setting->starts_with("{tmp}")) setting->replace(0, 5, tmp.path().string());
  }
  std::string key = c.port;
  // The variable's name has no colon: "LPT2:" is looked up as FOLIOPRN_PORT_LPT2.
  std::erase(key, ':');
  ScopedEnv env{"FOLIOPRN_PORT_" + key, setting};
  // Keeps the result the same on a machine whose own print server might have a queue of the name
  // tried.
  NoCupsServer none(tmp);

  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(false, false);
  // Set directly to get past the check in SelPrinter(), which would refuse the empty name before a
  // job could begin.
  engine->cPort = c.port;
  engine->BeginDoc("list");
  engine->PrintData(1, 0, "x");
  engine->EndDoc();

  EXPECT_TRUE(engine->outputFailed());
  // One box for the whole job, whether the port fails on opening or only when the bytes are sent.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].title, message(12));
  for (const auto& part : c.said)
    EXPECT_NE(ui.boxes[0].text.find(part), std::string::npos) << ui.boxes[0].text;
  EXPECT_TRUE(spoolDirEmpty());
}

// The first two cases fail at different moments: a path in a missing folder cannot be opened,
// while /dev/full opens and then refuses every write as a full disk would. The text must tell them
// apart.
INSTANTIATE_TEST_SUITE_P(
    Ports, PortRefusal,
    ::testing::Values(
        RefusalCase{"FolderThatDoesNotExist",
                    "LPT2:",
                    "{tmp}/no/such/dir",
                    {"No se pudo abrir el puerto LPT2:", "no/such/dir"}},
        RefusalCase{"DeviceThatTakesNothing",
                    "LPT2:",
                    "/dev/full",
                    {"No se pudo enviar el archivo de impresi\xF3n al puerto LPT2: (/dev/full)"}},
        RefusalCase{"NoPortChosen",
                    "",
                    nullptr,
                    {"No se eligi\xF3 ning\xFA"
                     "n puerto"}},
        RefusalCase{"UnknownNameIsAQueueThatIsNotThere",
                    "USB001",
                    nullptr,
                    {std::string(VANTO_MESSAGES(12, 6)), "USB001"}},
        RefusalCase{"PortSetToAnEmptyQueue", "LPT3", "cups:", {"LPT3"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DosPrint, AMissingParallelDeviceIsReportedAndNotCreated) {
  // Devices count from 0, so LPT6 is /dev/lp5. Where one exists the test stops here, before it
  // could print on it.
  ASSERT_FALSE(fs::exists("/dev/lp5")) << "this machine has a sixth parallel port";
  ScopedEnv unset{"FOLIOPRN_PORT_LPT6", std::nullopt};
  job([](TPRINTBASE& e) { e.PrintData(1, 0, "x"); }, "LPT6:");
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find("/dev/lp5"), std::string::npos) << ui.boxes[0].text;
  // Opening the port must not create a plain file under the device's name and so turn the failure
  // into a success.
  EXPECT_FALSE(fs::exists("/dev/lp5"));
}

}  // namespace
}  // namespace folio::engine
