// What the option string holds that no option accounts for: every option of the two tables
// taken out with its argument, the longest first.
#include "report/option_table.h"

#include <gtest/gtest.h>

namespace folio::report {
namespace {

TEST(UnknownOptions, WhatNoOptionAccountsFor) {
  struct Case {
    const char* options;
    const char* unknown;
  };
  for (const Case& c : {
           Case{"", ""}, Case{"/LOOKZ/XYZ", "LOOKZ/XYZ"},
           Case{"/PRE/SEL/VER/APA/NOVER/NOANSI/NOFIXED/DEL/TNR/ARIAL/BAR/EMAIL1/EMAIL", ""},
           Case{"/SPOOL/LOOK8/LOOKB/LOOKA", ""}, Case{"/V/S/MUL", ""},
           Case{"/GRAMUL", ""},                 // MUL without its slash
           Case{"/MAR05/BCM3/BIN 15/PRE", ""},  // the digits belong to their option
           Case{"/MAR123", "3"},                // only two of them do
           Case{"/BIN7X", "X"},
           Case{"/IMP[HP/LASER_1]/PAPERSIZE{DMPAPER_A4}/GRA!C:\\LOGO.DAT!", ""},
           Case{"/PRE /XYZ  / QQ", "XYZ/QQ"}, Case{"/LOOK1", "LOOK1"},  // no output has it
           Case{"/VERBOSE", "BOSE"},  // /VER is an option, the rest is not
           Case{"PRE", "PRE"},        // an option needs its slash
       }) {
    EXPECT_EQ(unknownOptionText(c.options), c.unknown) << c.options;
  }
}

}  // namespace
}  // namespace folio::report
