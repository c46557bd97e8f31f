// The DOS text back-end: the placement rule byte for byte, the print file's life, ports,
// the port dialog over a private CUPS server, and the text viewer.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/backends/ports/dosprint.h"
#include "engine/messages.h"
#include "support/scoped_env.h"
#include "support/private_cupsd.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace folio::engine {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScopedEnv;

std::string message(int n) { return std::string(VANTO_MESSAGES(12, n)); }

std::string madeFolder(const fs::path& path) {
  fs::create_directories(path);
  return path.string();
}

// libcups pointed at a socket where no scheduler answers, for as long as the object lives.
class NoCupsServer {
 public:
  explicit NoCupsServer(const testing::TempDir& dir)
      : env_("CUPS_SERVER", dir.file("no-cupsd.sock").string()) {
    cupsSetServer(nullptr);
  }
  ~NoCupsServer() { cupsSetServer(nullptr); }

 private:
  ScopedEnv env_;
};

// The print head's buffer in front of memory.
class StringSink final : public io::ByteWriter {
 public:
  StringSink() { attach(&memory_); }
  const std::string& bytes() const { return memory_.data(); }

 private:
  io::MemorySink memory_;
};

// A text viewer on no screen: it keeps what the back-end sets so a test can look at it.
class FakeViewer final : public gui::TextViewer {
 public:
  explicit FakeViewer(std::string text) : text_(std::move(text)) {}
  void setNextSearchEnabled(bool enabled) override { nextEnabled = enabled; }
  void setCaret(int position) override { carets.push_back(position); }
  void focusText() override { ++focused; }
  int fontSize() const override { return size; }
  void setFontSize(int points) override { size = points; }
  std::string content() const override { return text_; }

  bool nextEnabled = true;
  std::vector<int> carets;
  int focused = 0;
  int size = 10;

 private:
  std::string text_;
};

// ---- The placement rule on the print head.

struct HeadCase {
  const char* name;
  std::function<void(PrintHead&)> ops;
  std::string expected;
};

class Placement : public ::testing::TestWithParam<HeadCase> {};

TEST_P(Placement, WritesExactlyTheseBytes) {
  StringSink sink;
  PrintHead head(sink);
  GetParam().ops(head);
  sink.flush();
  EXPECT_EQ(sink.bytes(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, Placement,
    ::testing::Values(
        HeadCase{"FirstRowBeginsWithCrLf", [](PrintHead& h) { h.place(1, 0, "A"); }, "\r\nA"},
        HeadCase{"DownSeveralRows", [](PrintHead& h) { h.place(3, 2, "A"); }, "\r\n\r\n\r\n  A"},
        HeadCase{"RowAboveStartsANewSheet",
                 [](PrintHead& h) {
                   h.place(3, 0, "A");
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
                   h.place(0, 2, "x");
                 },
                 "     ABCDE\r  x"},
        HeadCase{"SameColumnWritesNothingBetween",
                 [](PrintHead& h) {
                   h.place(0, 3, "ab");
                   h.place(0, 5, "cd");
                 },
                 "   abcd"},
        HeadCase{"ControlBytesTakeAColumn",
                 [](PrintHead& h) {
                   h.place(0, 0, "\x0F");
                   h.place(0, 3, "x");
                   h.place(0, 0, "");
                 },
                 "\x0F  x\r"},
        HeadCase{"EjectThenHomeIsFfCr",
                 [](PrintHead& h) {
                   h.place(1, 4, "A");
                   h.eject();
                   h.place(0, 0, "");
                 },
                 "\r\n    A\f\r"},
        HeadCase{"RunOfDashes", [](PrintHead& h) { h.placeRun(1, 2, '-', 4); }, "\r\n  ----"},
        HeadCase{"EmptyRunOnlyPositions",
                 [](PrintHead& h) {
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
    head.placeRun(row, 0, '-', 3 + row);
    expected += "\r\n" + std::string(static_cast<size_t>(row % 7), ' ') + line + "\r" +
                std::string(static_cast<size_t>(3 + row), '-');
  }
  sink.flush();
  EXPECT_EQ(sink.bytes().size(), expected.size());
  EXPECT_TRUE(sink.bytes() == expected);
}

// ---- The back-end through the engine's public operations, into a file port.

class DosPrint : public ::testing::Test {
 protected:
  testing::RecordingUi ui;
  testing::TempDir tmp;
  fs::path port = tmp.file("lpt1.prn");
  fs::path spoolDir = tmp.file("spool");
  ScopedEnv tmpdir{"TMPDIR", madeFolder(spoolDir)};
  ScopedEnv lpt1{"FOLIOPRN_PORT_LPT1", port.string()};
  std::unique_ptr<TPRINTBASE> engine = makeDosPrint("DOSPRINT");

  // Init, SelPrinter, BeginDoc, BeginPage; then `page`; then EndDoc.
  void job(const std::function<void(TPRINTBASE&)>& page, std::string printer = "LPT1",
           bool preview = false) {
    ASSERT_NE(engine->Init(), nullptr);
    engine->SelPrinter(false, preview, false, std::nullopt, printer);
    ASSERT_FALSE(engine->lPrError);
    engine->BeginDoc("list");
    engine->BeginPage();
    page(*engine);
    engine->EndDoc();
    engine->Release();
  }

  bool spoolDirEmpty() const { return fs::is_empty(spoolDir); }
};

// What a report of two pages in condensed print with a bold heading sends to the printer.
void twoPageReport(TPRINTBASE& e) {
  e.PrintData(1, 0, "FACTURA 123", std::nullopt, std::nullopt, true);
  e.PrintData(2, 5, "Total: 10");
  e.PrintLine(3, 5, 3, 9);
  e.PrintLine(3, 1, 5, 1);
  e.PrintData(3, 2, "x");
  e.EndPage();
  e.BeginPage();
  e.PrintData(1, 0, "P\xE1g. 2");
  e.NormalDos();
  e.EndPage();
}
const std::string kTwoPageReport =
    "\x0F\r"  // condensed at the top of the sheet, then the page begins at column 0
    "\r\nFACTURA 123\rFACTURA 123"
    "\r\n     Total: 10"
    "\r\n     -----"
    "\r  x"
    "\f\r"
    "\r\nP\xE1g. 2\x12"
    "\f\r";

TEST_F(DosPrint, AReportReachesTheFilePortByteForByte) {
  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(false, false, false, std::nullopt, "lpt1:");
  engine->BeginDoc("list");
  engine->SetPreviewSize(2);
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
  fs::path existing = tmp.write("old.prn", std::string(5000, 'Z'));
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
                  e.PrintData(1.7, 3.9, "x");
                },
                "\r\n\r\n     x"},
        JobCase{"AlignmentBlanksComeFromTheEngine",
                [](TPRINTBASE& e) {
                  e.PrintData(1, 0, "abc", std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, "R", 6);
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

  fs::path file = engine->TempFile;
  EXPECT_EQ(file.parent_path(), spoolDir);
  EXPECT_TRUE(file.filename().string().starts_with("T"));
  EXPECT_EQ(file.extension(), ".prn");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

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
  fs::path planted = spoolDir / fs::path(engine->TempFile).filename();
  fs::path victim = tmp.write("victim", "keep");
  fs::create_symlink(victim, planted);
  engine->BeginDoc("list");
  engine->PrintData(1, 0, "x");
  EXPECT_NE(engine->TempFile, planted.string());
  engine->EndDoc();
  EXPECT_EQ(readFile(victim), "keep");
  EXPECT_EQ(readFile(port), "\r\nx");
}

// ---- Port names.

struct PortCase {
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
  EXPECT_EQ(engine->cPort, "prn");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].title, "");
  EXPECT_EQ(ui.boxes[0].text, message(13));
  EXPECT_TRUE(ui.lists.empty()) << "no dialog after a refused name";
}

INSTANTIATE_TEST_SUITE_P(Names, PortName,
                         ::testing::Values(PortCase{"lpt2:", true, "LPT2:"},
                                           PortCase{"LPT1", true, "LPT1"},
                                           PortCase{"PRN LPT1", true, "PRN LPT1"},
                                           PortCase{"prn", true, "PRN"},
                                           PortCase{"COM1:", false, ""},
                                           PortCase{"LPT7:", false, ""},
                                           PortCase{"", false, ""}));

TEST_F(DosPrint, WithoutANameOrADialogThePortIsPrn) {
  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(false, false);
  EXPECT_EQ(engine->cPort, "PRN");
  EXPECT_FALSE(engine->lPrError);
}

TEST_F(DosPrint, PrnIsTheFirstParallelPort) {
  job([](TPRINTBASE& e) { e.PrintData(1, 0, "x"); }, "PRN");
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
  if (c.setting) {
    setting = c.setting;
    if (setting->starts_with("{tmp}")) setting->replace(0, 5, tmp.path().string());
  }
  std::string key = c.port;
  std::erase(key, ':');
  ScopedEnv env{"FOLIOPRN_PORT_" + key, setting};
  NoCupsServer none(tmp);

  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(false, false);
  engine->cPort = c.port;
  engine->BeginDoc("list");
  engine->PrintData(1, 0, "x");
  engine->EndDoc();

  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, gui::BoxKind::Stop);
  EXPECT_EQ(ui.boxes[0].title, message(12));
  for (const auto& part : c.said)
    EXPECT_NE(ui.boxes[0].text.find(part), std::string::npos) << ui.boxes[0].text;
  EXPECT_TRUE(spoolDirEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortRefusal,
    ::testing::Values(
        RefusalCase{"FolderThatDoesNotExist", "LPT2:", "{tmp}/no/such/dir",
                    {"No se pudo abrir el puerto LPT2:", "no/such/dir"}},
        RefusalCase{"DeviceThatTakesNothing", "LPT2:", "/dev/full",
                    {"No se pudo enviar el archivo de impresi\xF3n al puerto LPT2: (/dev/full)"}},
        RefusalCase{"NoPortChosen", "", nullptr, {"No se eligi\xF3 ning\xFA" "n puerto"}},
        RefusalCase{"UnknownNameIsAQueueThatIsNotThere", "USB001", nullptr,
                    {std::string(VANTO_MESSAGES(12, 6)), "USB001"}},
        RefusalCase{"PortSetToAnEmptyQueue", "LPT3", "cups:", {"LPT3"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DosPrint, AMissingParallelDeviceIsReportedAndNotCreated) {
  ASSERT_FALSE(fs::exists("/dev/lp5")) << "this machine has a sixth parallel port";
  ScopedEnv unset{"FOLIOPRN_PORT_LPT6", std::nullopt};
  job([](TPRINTBASE& e) { e.PrintData(1, 0, "x"); }, "LPT6:");
  EXPECT_TRUE(engine->outputFailed());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find("/dev/lp5"), std::string::npos) << ui.boxes[0].text;
  EXPECT_FALSE(fs::exists("/dev/lp5"));
}

// ---- The text viewer.

TEST_F(DosPrint, TheViewerShowsThePrintFileWithItsToolbar) {
  std::string title;
  std::string content;
  std::vector<std::pair<std::string, std::string>> buttons;
  bool fileExists = false;
  int nextSearch = -1;
  ui.onViewer = [&](const gui::TextViewerSetup& setup) {
    title = setup.title;
    content = setup.content;
    for (const auto& button : setup.buttons) buttons.emplace_back(button.caption, button.tooltip);
    nextSearch = setup.nextSearchButton;
    fileExists = fs::exists(engine->TempFile);
  };
  job([](TPRINTBASE& e) { e.PrintData(1, 2, "Hola"); }, "LPT1", /*preview=*/true);

  EXPECT_EQ(title, message(17) + engine->TempFile + " DOSPRINT");
  EXPECT_EQ(content, "\r\n  Hola");
  EXPECT_TRUE(fileExists);
  EXPECT_EQ(buttons, (std::vector<std::pair<std::string, std::string>>{
                         {"Cerrar", "Cerrar"},
                         {"Zoom +", "Zoom +"},
                         {"Zoom -", "Zoom -"},
                         {"Imprimir", "Modo de impresi\xF3n: DOSPRINT"},
                         {"Buscar", "Buscar"},
                         {"Sig. b\xFAsqueda", "Sig. b\xFAsqueda"}}));
  EXPECT_EQ(nextSearch, 5);
  // Closed without "Imprimir": nothing sent, the print file gone all the same.
  EXPECT_FALSE(fs::exists(port));
  EXPECT_TRUE(spoolDirEmpty());
}

TEST_F(DosPrint, ImprimirInTheViewerSendsTheFile) {
  ui.onViewer = [&](const gui::TextViewerSetup& setup) {
    FakeViewer viewer(setup.content);
    setup.buttons[3].action(viewer);
  };
  job([](TPRINTBASE& e) { e.PrintData(1, 0, "x"); }, "LPT1", true);
  EXPECT_EQ(readFile(port), "\r\nx");
  EXPECT_TRUE(spoolDirEmpty());
}

TEST_F(DosPrint, ZoomButtonsStepTheFontSize) {
  std::vector<int> sizes;
  ui.onViewer = [&](const gui::TextViewerSetup& setup) {
    FakeViewer viewer(setup.content);
    for (int i = 0; i < 9; ++i) {
      setup.buttons[1].action(viewer);
      sizes.push_back(viewer.size);
    }
    viewer.size = 10;
    for (int i = 0; i < 3; ++i) {
      setup.buttons[2].action(viewer);
      sizes.push_back(viewer.size);
    }
    EXPECT_FALSE(setup.buttons[0].action) << "Cerrar closes the viewer";
  };
  job([](TPRINTBASE&) {}, "LPT1", true);
  EXPECT_EQ(sizes, (std::vector<int>{12, 14, 16, 18, 20, 22, 24, 26, 26, 8, 6, 6}));
}

TEST(Zoom, StepsAndLimits) {
  EXPECT_EQ(ZOOM("+", 24), 26);
  EXPECT_EQ(ZOOM("+", 25), 25);
  EXPECT_EQ(ZOOM("-", 8), 6);
  EXPECT_EQ(ZOOM("-", 7), 7);
  EXPECT_EQ(ZOOM("x", 10), 10);
}

// ---- Search.

struct SearchRun {
  std::vector<int> carets;
  int infoBoxes = 0;
  bool nextEnabled = false;
};

class Search : public DosPrint {
 protected:
  // Writes `text` at row 0, opens the viewer, answers the input box with `answer`, presses
  // "Buscar" and then "Sig. búsqueda" `nexts` times.
  SearchRun search(std::string text, std::optional<std::string> answer, int nexts) {
    SearchRun run;
    ui.inputAnswers.push_back(std::move(answer));
    ui.onViewer = [&](const gui::TextViewerSetup& setup) {
      FakeViewer viewer(setup.content);
      setup.buttons[4].action(viewer);
      for (int i = 0; i < nexts; ++i) setup.buttons[5].action(viewer);
      run.carets = viewer.carets;
      run.nextEnabled = viewer.nextEnabled;
    };
    job([&](TPRINTBASE& e) { e.PrintData(0, 0, text); }, "LPT1", true);
    for (const auto& box : ui.boxes) {
      EXPECT_EQ(box.kind, gui::BoxKind::Information);
      EXPECT_EQ(box.title, message(33));
      EXPECT_EQ(box.text, message(32));
      ++run.infoBoxes;
    }
    return run;
  }
};

TEST_F(Search, FindsEveryOccurrenceRegardlessOfCaseThenSaysItIsDone) {
  auto run = search("Sub TOTAL 5, total 9", "  total ", 2);
  // The caret goes to 1 at "Buscar", then to each find; the third search finds nothing.
  EXPECT_EQ(run.carets, (std::vector<int>{1, 5, 14}));
  EXPECT_EQ(run.infoBoxes, 1);
  EXPECT_FALSE(run.nextEnabled);
}

TEST_F(Search, FindsOverlappingOccurrences) {
  auto run = search("xaaay", "aa", 1);
  EXPECT_EQ(run.carets, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.infoBoxes, 0);
  EXPECT_TRUE(run.nextEnabled);
}

TEST_F(Search, BlankOrCancelledTextSearchesNothing) {
  for (std::optional<std::string> answer : {std::optional<std::string>("   "),
                                            std::optional<std::string>()}) {
    auto run = search("abc", answer, 0);
    EXPECT_EQ(run.carets, (std::vector<int>{1}));
    EXPECT_EQ(run.infoBoxes, 0);
    EXPECT_FALSE(run.nextEnabled);
    engine = makeDosPrint("DOSPRINT");
  }
}

TEST(Atplus, FindsFromTheStartPositionRegardlessOfCase) {
  struct Case {
    std::string_view needle, haystack;
    long long start, found;
  };
  const Case cases[] = {
      {"TOTAL", "sub total", 1, 5},
      {"TOTAL", "sub total", 5, 5},
      {"TOTAL", "sub total", 6, 0},
      {"AA", "aaa", 2, 2},
      {"AA", "aaa", 3, 0},           // cut short by the end
      {"A\xD1O", "el a\xF1o", 1, 4},  // Windows-1252 letters fold too
      {"ABCD", "abc", 1, 0},
      {"B", "abc", 0, 2},             // a start before the first character is the first
      {"B", "abc", 9, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ATPLUS(c.needle, c.haystack, c.start), c.found)
        << c.needle << " in " << c.haystack << " from " << c.start;
}

// ---- The port dialog over the destinations of a real CUPS server.

struct CupsServer {
  testing::PrivateCupsd cupsd;
  testing::SocketPrinter alpha;
  testing::SocketPrinter zeta;
};

class PortDialog : public CupsServer, public DosPrint {
 protected:
  void SetUp() override {
    cupsd.addQueue("Zeta", zeta.deviceUri());
    cupsd.addQueue("Alpha", alpha.deviceUri());
  }

  void selectPort(gui::ListChoice answer) {
    ui.listAnswers.push_back(answer);
    ASSERT_NE(engine->Init(), nullptr);
    engine->SelPrinter(true, false);
  }
};

TEST_F(PortDialog, ListsDeviceAndPrinterSortedAndSendsToTheChosenQueue) {
  std::vector<std::string> entries = {alpha.deviceUri() + ", Alpha", zeta.deviceUri() + ", Zeta"};
  std::sort(entries.begin(), entries.end());
  int alphaIndex = static_cast<int>(
      std::find(entries.begin(), entries.end(), alpha.deviceUri() + ", Alpha") - entries.begin());

  selectPort({gui::DialogOutcome::Ok, alphaIndex});
  ASSERT_EQ(ui.lists.size(), 1u);
  const auto& dialog = ui.lists[0];
  EXPECT_EQ(dialog.title, message(14));
  EXPECT_EQ(dialog.okLabel, message(15));
  EXPECT_EQ(dialog.cancelLabel, message(16));
  EXPECT_EQ(dialog.items, entries);
  EXPECT_EQ(engine->aPorts, entries);
  EXPECT_EQ(dialog.preselected, 0);
  EXPECT_EQ(engine->cPort, "cups:Alpha");

  engine->BeginDoc("list");
  engine->BeginPage();
  twoPageReport(*engine);
  engine->EndDoc();
  EXPECT_FALSE(engine->outputFailed()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
  auto received = alpha.nextJob();
  ASSERT_TRUE(received) << cupsd.errorLog();
  EXPECT_EQ(*received, kTwoPageReport.substr(2));  // no condensed byte in this job
  EXPECT_TRUE(zeta.idle());
}

TEST_F(PortDialog, CancelEscapeAndTheCloseButtonAllStopTheJob) {
  for (auto outcome : {gui::DialogOutcome::Cancel, gui::DialogOutcome::Closed}) {
    engine = makeDosPrint("DOSPRINT");
    selectPort({outcome, 0});
    EXPECT_TRUE(engine->lPrError) << static_cast<int>(outcome);
    EXPECT_NE(engine->cPort.substr(0, 5), "cups:");
  }
}

TEST(PortList, IsEmptyWithoutAServer) {
  testing::TempDir dir;
  NoCupsServer none(dir);
  EXPECT_TRUE(ALOCALPORTS().empty());
}

TEST_F(DosPrint, OkOnAnEmptyPortListLeavesNoPortAndSendingSaysSo) {
  NoCupsServer none(tmp);
  ASSERT_NE(engine->Init(), nullptr);
  engine->SelPrinter(true, false);
  ASSERT_EQ(ui.lists.size(), 1u);
  EXPECT_TRUE(ui.lists[0].items.empty());
  EXPECT_EQ(ui.lists[0].preselected, std::nullopt);
  EXPECT_EQ(engine->cPort, "");
  EXPECT_FALSE(engine->lPrError);
  engine->BeginDoc("list");
  engine->EndDoc();
  EXPECT_TRUE(engine->outputFailed());
}

}  // namespace
}  // namespace folio::engine
