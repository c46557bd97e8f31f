/*
 * Loads a print file into a text viewer whose buttons zoom, print and search it. Starting a search
 * stores the text, the words to find and a start position of 1, then runs the same step that the
 * next-search button repeats. That step looks from the stored position and moves it on, so a
 * search must be started before it can be continued.
 */
#include "engine/backends/ports/dos_viewer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

#include "engine/messages.h"
#include "platform/text.h"

namespace folio::engine {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void DosViewer::show(const std::string& printFile, const std::string& library,
                     std::function<void()> print) {
  using enum Message;
  gui::TextViewerSetup setup;
  setup.title = message(PreviewTitle) + printFile + " " + library;
  setup.content = readWholeFile(printFile);
  auto zoom = [](std::string_view direction) {
    return [direction](gui::TextViewer& viewer) {
      viewer.setFontSize(ZOOM(direction, viewer.fontSize()));
    };
  };
  setup.buttons = {
      {message(CloseButton), message(CloseTip), {}},
      {message(ZoomInButton), message(ZoomInTip), zoom("+")},
      {message(ZoomOutButton), message(ZoomOutTip), zoom("-")},
      {message(PrintButton), message(PrintTip) + library, [print](gui::TextViewer&) { print(); }},
      {message(SearchButton), message(SearchTip),
       [this](gui::TextViewer& viewer) { SearchString(viewer, viewer.content()); }},
      {message(NextSearchButton), message(NextSearchTip),
       [this](gui::TextViewer& viewer) { NextSearch(viewer); }},
  };
  // Zero-based index into the button list above; it must follow the next-search button if the
  // order changes.
  setup.nextSearchButton = 5;
  gui::ui().runTextViewer(setup);
}

void DosViewer::SearchString(gui::TextViewer& viewer, std::string text) {
  // Disabled before the prompt, so a cancelled or blank entry leaves no search to continue.
  viewer.setNextSearchEnabled(false);
  viewer.setCaret(1);
  nOccur = 1;
  cbusca = std::move(text);
  cString = gui::ui()
                .inputBox(message(Message::SearchPrompt), message(Message::SearchTitle))
                .value_or("");
  if (platform::isBlank(cString)) return;
  viewer.setNextSearchEnabled(true);
  NextSearch(viewer);
}

void DosViewer::NextSearch(gui::TextViewer& viewer) {
  long long found = ATPLUS(platform::trimBlanks(cString), cbusca, nOccur);
  // One past the hit's first character, so overlapping hits count: "aa" in "aaa" is found at 1,
  // then 2. A miss gives 0 and resets the start to 1.
  nOccur = found + 1;
  viewer.focusText();
  if (found > 0) {
    viewer.setCaret(static_cast<int>(std::min<long long>(found, std::numeric_limits<int>::max())));
    return;
  }
  viewer.setNextSearchEnabled(false);
  gui::ui().messageBox(gui::BoxKind::Information, message(Message::InformationTitle),
                       message(Message::SearchFinished));
}

int ZOOM(std::string_view direction, int size) {
  // The limits are tested before the step: 24 becomes 26 and stays there, 8 becomes 6.
  if (direction == "+" && size <= 24) return size + 2;
  if (direction == "-" && size > 7) return size - 2;
  return size;
}

long long ATPLUS(std::string_view needle, std::string_view haystack, long long start) {
  start = std::max(start, 1LL);
  if (start > static_cast<long long>(haystack.size())) return 0;
  auto from = haystack.begin() + (start - 1);
  auto sameLetter = [](char a, char b) { return platform::upper1252(a) == platform::upper1252(b); };
  // Must fold case exactly as sameLetter does, or the searcher's skips could jump over a match.
  auto letterHash = [](char c) { return std::hash<char>{}(platform::upper1252(c)); };
  auto found = std::search(
      from, haystack.end(),
      std::boyer_moore_horspool_searcher(needle.begin(), needle.end(), letterHash, sameLetter));
  // Counted from the start of the whole text: "b" in "abcB" from 3 gives 4.
  return found == haystack.end() ? 0 : (found - haystack.begin()) + 1;
}

}  // namespace folio::engine
