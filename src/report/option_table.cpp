#include "report/option_table.h"

#include <array>

namespace folio::report {
namespace {

constexpr std::array<std::string_view, 32> kOptions = {
    "/SPOOL", "/DEL",       "/LOOK2", "/LOOK3",   "/LOOK4", "/LOOK5",  "/LOOK6",  "/LOOK7",
    "/LOOK8", "/LOOK9",     "/LOOKA", "/LOOKB",   "/V",     "/S",      "/PRE",    "/APA",
    "/IMP",   "/PAPERSIZE", "/BIN",   "/NOFIXED", "/NOVER", "/NOANSI", "/TNR",    "/ARIAL",
    "/MAR",   "/BCM",       "/BAR",   "/GRA",     "MUL",    "/EMAIL",  "/EMAIL1", kBurstOption,
};

}  // namespace

std::span<const std::string_view> optionTexts() { return kOptions; }

}  // namespace folio::report
