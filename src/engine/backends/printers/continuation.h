#pragma once
// What the outputs that draw pages do with a row that would land below the paper's bottom edge
// (a 66-line form on Letter, a report without form feeds): it starts a continuation page, on
// which rows count from the top again, instead of vanishing; stderr says once per job from
// which row on.
#include <optional>

namespace folio::engine {

// The paper as the rows meet it: its height, and the rows `rowHeight` apart from `rowOffset`
// down (millimetres). A height of 0 is a paper of unknown size, which is never continued.
struct PaperRows {
  double height = 0;
  double rowHeight = 0;
  double rowOffset = 0;
};

class ContinuationPages {
 public:
  // A new report page: its rows start at the top of the paper again.
  void newReportPage() { shiftMm_ = 0; }

  // Where what lies at `top` goes on the paper, never starting a page: for a text of nothing
  // but spaces (platform::isBlank), which has nothing to lose below the paper, so that a
  // report's last empty line adds no empty sheet.
  double shifted(double top) const { return top - shiftMm_; }

  // Where something whose top lies `top` mm down the report page, and which reaches `below`
  // mm under that, goes on the paper; `startPage()` begins the continuation page it needs
  // first. `row` names it in the job's one stderr line.
  template <typename StartPage>
  double place(double top, double below, double row, const PaperRows& paper,
               StartPage&& startPage) {
    top -= shiftMm_;
    if (top + below <= paper.height) return top;  // nearly always: no call
    const std::optional<double> moved = continuationShift(top, below, row, paper);
    if (!moved) return top;
    startPage();
    return top - *moved;
  }

 private:
  // How far a continuation page moves what lies at `top`; nullopt when it fits the paper.
  std::optional<double> continuationShift(double top, double below, double row,
                                          const PaperRows& paper);

  double shiftMm_ = 0;  // how far continuation pages have moved this report page up
  bool said_ = false;
};

}  // namespace folio::engine
