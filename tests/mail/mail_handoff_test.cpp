#include "mail/mail_handoff.h"

#include <gtest/gtest.h>

#include "report/job_options.h"

namespace folio::mail {
namespace {

TEST(MailHandoff, OnlyDocumentFilesAndNeverPreviews) {
  struct Case {
    const char* options;
    std::optional<std::string> file;
    int mode;
  };
  for (const auto& c :
       {Case{"/LOOK8/EMAIL", "list.pdf", 2}, Case{"/LOOK8/EMAIL1", "list.pdf", 1},
        Case{"/LOOK6/LOOK5/EMAIL", "list.csv", 2}, Case{"/LOOK9/EMAIL", "list.odt", 2},
        Case{"/LOOK4/EMAIL", "list.xlsx", 2}, Case{"/LOOK8/EMAIL/PRE", {}, 0},
        Case{"/EMAIL", {}, 0}, Case{"/LOOK3/EMAIL", {}, 0}, Case{"/LOOKB/EMAIL", {}, 0},
        Case{"/LOOK8", {}, 0}}) {
    auto request = mailRequest(report::parseJobOptions(c.options).mail, "list");
    ASSERT_EQ(request.has_value(), c.file.has_value()) << c.options;
    if (!request) continue;
    EXPECT_EQ(request->documentFile, *c.file) << c.options;
    EXPECT_EQ(request->mode, c.mode) << c.options;
  }
}

}  // namespace
}  // namespace folio::mail
