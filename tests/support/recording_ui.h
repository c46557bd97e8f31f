/*
 * Stands in for the user interface so that code under test runs without waiting for anyone.
 * Constructing it installs it as the current Ui and destroying it installs none, so it must
 * outlive the code that uses it, and a second instance would replace the first. Tests fill the
 * answer queues beforehand and read the public records afterwards.
 */
#pragma once
// A Ui for tests: records every box and dialog, answers from queues filled in advance.
#include <deque>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace folio::testing {

struct RecordedBox {
  gui::BoxKind kind;
  std::string title;
  std::string text;
};

class RecordingUi : public gui::Ui {
 public:
  RecordingUi() { gui::installUi(this); }
  ~RecordingUi() override { gui::installUi(nullptr); }

  bool headless() const override { return true; }
  void messageBox(gui::BoxKind kind, std::string_view title, std::string_view text) override {
    boxes.push_back({kind, std::string(title), std::string(text)});
  }
  std::optional<std::string> inputBox(std::string_view, std::string_view) override {
    // An empty queue gives the same result as a queued nullopt.
    if (inputAnswers.empty()) return std::nullopt;
    auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
  }
  gui::ListChoice chooseFromList(const gui::ListDialogSetup& setup) override {
    lists.push_back(setup);
    // Without a queued answer the dialog is accepted with the preselected entry, else entry 0, or
    // -1 when the list is empty.
    if (listAnswers.empty())
      return {gui::DialogOutcome::Ok, setup.preselected.value_or(setup.items.empty() ? -1 : 0)};
    auto answer = listAnswers.front();
    listAnswers.pop_front();
    return answer;
  }
  void runTextViewer(const gui::TextViewerSetup& setup) override {
    viewers.push_back(setup.title);
    // Runs after the title is recorded, and only if the test has set it.
    if (onViewer) onViewer(setup);
  }
  bool modalHideActive() const override { return modalHide; }
  // A flag, not a count: one close ends any number of opens.
  void openModalHide() override { modalHide = true; }
  void closeModalHide() override { modalHide = false; }
  void openProgressWindow(std::string_view title, bool shown) override {
    progressTitles.emplace_back(title);
    progressShown = shown;
    progressOpen = true;
  }
  // progressShown keeps its last value, so a test can still read it after closing.
  void closeProgressWindow() override { progressOpen = false; }

  std::vector<RecordedBox> boxes;
  std::vector<gui::ListDialogSetup> lists;
  std::vector<std::string> viewers;
  std::vector<std::string> progressTitles;
  std::deque<std::optional<std::string>> inputAnswers;
  std::deque<gui::ListChoice> listAnswers;
  std::function<void(const gui::TextViewerSetup&)> onViewer;
  bool modalHide = false;
  bool progressOpen = false;
  bool progressShown = false;
};

}  // namespace folio::testing
