/*
 * Parses option strings with parseJobOptions, passes their mail part to mailRequest and checks
 * whether a request comes back, with which mode and for which file.
 */
#include "mail/mail_handoff.h"

#include <gtest/gtest.h>

#include "report/job_options.h"

namespace folio::mail {
namespace {

// The document handed over is the one the back-end wrote, whichever outputs the string names.
TEST(MailHandoff, OnlyDocumentFilesAndNeverPreviews) {
  struct Case {
    const char* options;
    bool mailed;
    int mode;
  };
  for (const auto& c :
       {Case{"/LOOK8/EMAIL", true, 2}, Case{"/LOOK8/EMAIL1", true, 1},
        Case{"/LOOK6/LOOK5/EMAIL", true, 2}, Case{"/LOOK9/EMAIL", true, 2},
        Case{"/LOOK4/EMAIL", true, 2}, Case{"/LOOK8/EMAIL/PRE", false, 0}, Case{"/EMAIL", false, 0},
        Case{"/LOOK3/EMAIL", false, 0}, Case{"/LOOKB/EMAIL", false, 0}, Case{"/LOOK8", false, 0}}) {
    auto request = mailRequest(report::parseJobOptions(c.options).mail, "/docs/list.pdf");
    ASSERT_EQ(request.has_value(), c.mailed) << c.options;
    // Rows that mail nothing end here, so their mode of 0 is never compared. Elsewhere a bare
    // /EMAIL means mode 2 and /EMAIL1 means mode 1.
    if (!request) continue;
    EXPECT_EQ(request->documentFile, "/docs/list.pdf") << c.options;
    EXPECT_EQ(request->mode, c.mode) << c.options;
  }
}

}  // namespace
}  // namespace folio::mail
