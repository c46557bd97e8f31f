// The DOS text back-end's viewer: the print file shown with its toolbar, printed from there,
// zoomed, and searched.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/backends/ports/dosprint_fixture.h"

namespace folio::engine {
namespace {

// ---- The text viewer.

TEST_F(DosPrint, TheViewerShowsThePrintFileWithItsToolbar) {
  std::string title;
  std::string content;
  std::vector<std::pair<std::string, std::string>> buttons;
  bool fileExists = false;
  int nextSearch = -1;
  // The setup is looked at while the viewer is open, so the callback copies what the checks after
  // job() need.
  ui.onViewer = [&](const gui::TextViewerSetup& setup) {
    title = setup.title;
    content = setup.content;
    for (const auto& button : setup.buttons) buttons.emplace_back(button.caption, button.tooltip);
    nextSearch = setup.nextSearchButton;
    // Has to be asked here: by the time job() returns, the print file has been removed.
    fileExists = fs::exists(engine->TempFile);
  };
  job([](TPRINTBASE& e) { e.PrintData(1, 2, "Hola"); }, "LPT1", /*preview=*/true);

  EXPECT_EQ(title, message(17) + engine->TempFile + " DOSPRINT");
  // Row 1 is one CR LF from the top and column 2 is two blanks. No form feed follows, as job()
  // never calls EndPage().
  EXPECT_EQ(content, "\r\n  Hola");
  EXPECT_TRUE(fileExists);
  EXPECT_EQ(buttons, (std::vector<std::pair<std::string, std::string>>{
                         {"Cerrar", "Cerrar"},
                         {"Zoom +", "Zoom +"},
                         {"Zoom -", "Zoom -"},
                         {"Imprimir", "Modo de impresi\xF3n: DOSPRINT"},
                         {"Buscar", "Buscar"},
                         {"Sig. b\xFAsqueda", "Sig. b\xFAsqueda"}}));
  // Counted from zero, so 5 is the sixth button, "Sig. búsqueda".
  EXPECT_EQ(nextSearch, 5);
  // Closed without "Imprimir": nothing sent, the print file gone all the same.
  EXPECT_FALSE(fs::exists(port));
  EXPECT_TRUE(spoolDirEmpty());
}

TEST_F(DosPrint, ImprimirInTheViewerSendsTheFile) {
  ui.onViewer = [&](const gui::TextViewerSetup& setup) {
    FakeViewer viewer(setup.content);
    // The actions are found by their place in the toolbar: 3 is "Imprimir", 1 and 2 zoom, 4 and 5
    // search. A button added in front of them shifts these numbers.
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
    // From 10, eight presses reach 26 and the ninth changes nothing. Set back to 10, the size goes
    // to 8, then 6, and stays there.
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

// A step is two points, and one that would pass 26 or 6 is not taken at all: 25 stays 25 instead
// of becoming 26, and 7 stays 7. A sign other than "+" or "-" leaves the size alone.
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

// Runs one search from input box to last button press and returns what the viewer went through.
// The boxes are checked inside search(), so a test only has to count them.
class Search : public DosPrint {
 protected:
  // Writes `text` at row 0, opens the viewer, answers the input box with `answer`, presses
  // "Buscar" and then "Sig. búsqueda" `nexts` times.
  SearchRun search(std::string text, std::optional<std::string> answer, int nexts) {
    SearchRun run;
    // Queued before the job starts, because "Buscar" asks for the text while the viewer is open,
    // in the middle of EndDoc().
    ui.inputAnswers.push_back(std::move(answer));
    ui.onViewer = [&](const gui::TextViewerSetup& setup) {
      FakeViewer viewer(setup.content);
      setup.buttons[4].action(viewer);
      for (int i = 0; i < nexts; ++i) setup.buttons[5].action(viewer);
      // The viewer goes away with the callback, so its state is copied into `run` first.
      run.carets = viewer.carets;
      run.nextEnabled = viewer.nextEnabled;
    };
    job([&](TPRINTBASE& e) { e.PrintData(0, 0, text); }, "LPT1", true);
    // ui.boxes is not emptied between calls, so a second search() in the same test counts the
    // boxes of the first as well.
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
  // The blanks around the answer are dropped before the search: "  total " with its two leading
  // blanks occurs nowhere in the text.
  auto run = search("Sub TOTAL 5, total 9", "  total ", 2);
  // The caret goes to 1 at "Buscar", then to each find; the third search finds nothing.
  EXPECT_EQ(run.carets, (std::vector<int>{1, 5, 14}));
  EXPECT_EQ(run.infoBoxes, 1);
  EXPECT_FALSE(run.nextEnabled);
}

TEST_F(Search, FindsOverlappingOccurrences) {
  auto run = search("xaaay", "aa", 1);
  // "Sig. búsqueda" goes on one character after the last find, not after its end: from 2 it looks
  // from 3 and finds the second "aa" there.
  EXPECT_EQ(run.carets, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.infoBoxes, 0);
  EXPECT_TRUE(run.nextEnabled);
}

TEST_F(Search, BlankOrCancelledTextSearchesNothing) {
  for (std::optional<std::string> answer :
       {std::optional<std::string>("   "), std::optional<std::string>()}) {
    auto run = search("abc", answer, 0);
    EXPECT_EQ(run.carets, (std::vector<int>{1}));
    EXPECT_EQ(run.infoBoxes, 0);
    // FakeViewer starts with the button enabled, so false means that the back-end turned it off.
    EXPECT_FALSE(run.nextEnabled);
    // job() has taken this engine through Release(), so the next answer gets a fresh one.
    engine = makeDosPrint("DOSPRINT");
  }
}

TEST(Atplus, FindsFromTheStartPositionRegardlessOfCase) {
  struct Case {
    std::string_view needle, haystack;
    long long start, found;
  };
  // Positions count from 1 and 0 means not found. The start itself is included: "total" begins at
  // 5, so a search from 5 finds it and one from 6 does not.
  const Case cases[] = {
      {"TOTAL", "sub total", 1, 5},
      {"TOTAL", "sub total", 5, 5},
      {"TOTAL", "sub total", 6, 0},
      {"AA", "aaa", 2, 2},
      {"AA", "aaa", 3, 0},            // cut short by the end
      {"A\xD1O", "el a\xF1o", 1, 4},  // Windows-1252 letters fold too
      {"ABCD", "abc", 1, 0},
      {"B", "abc", 0, 2},  // a start before the first character is the first
      {"B", "abc", 9, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ATPLUS(c.needle, c.haystack, c.start), c.found)
        << c.needle << " in " << c.haystack << " from " << c.start;
}

}  // namespace
}  // namespace folio::engine
