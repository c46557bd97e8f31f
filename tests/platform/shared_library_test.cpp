// The libraries only some jobs need: none is loaded before a job first needs it, each is once it
// does, and one that cannot be opened is the loader's own words, not a crash. This binary links
// none of them, as the program does not.
#include "platform/shared_library.h"

#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "engine/backends/sheets/xlsxwriter_library.h"
#include "mail/curl_library.h"
#include "pdf/png_library.h"
#include "pdf/tiff_library.h"
#include "platform/cups_library.h"
#include "platform/fontconfig_library.h"

namespace folio::platform {
namespace {

// Whether an object of that soname is in the process, as the dynamic loader lists them.
bool mapped(std::string_view soname) {
  auto isIt = [](dl_phdr_info* info, size_t, void* wanted) -> int {
    std::string_view path = info->dlpi_name;
    std::string_view name = path.substr(path.rfind('/') + 1);
    return name == *static_cast<std::string_view*>(wanted) ? 1 : 0;
  };
  return dl_iterate_phdr(isIt, &soname) != 0;
}

struct FirstUse {
  std::string_view soname;
  bool (*open)();
};
constexpr FirstUse kOnDemand[] = {
    {"libcups.so.2", [] { return static_cast<bool>(libcups()); }},
    {"libcurl.so.4", [] { return static_cast<bool>(mail::libcurl()); }},
    {"libfontconfig.so.1", [] { return static_cast<bool>(libfontconfig()); }},
    {"libpng16.so.16", [] { return static_cast<bool>(pdf::libpng()); }},
    {"libtiff.so.6", [] { return static_cast<bool>(pdf::libtiff()); }},
    {"libxlsxwriter.so.4", [] { return static_cast<bool>(engine::libxlsxwriter()); }},
};

TEST(SharedLibrary, EachIsLoadedOnItsFirstUseOnly) {
  for (const FirstUse& library : kOnDemand) EXPECT_FALSE(mapped(library.soname)) << library.soname;
  for (const FirstUse& library : kOnDemand) {
    SCOPED_TRACE(library.soname);
    EXPECT_TRUE(library.open());
    EXPECT_TRUE(mapped(library.soname));
  }
  EXPECT_EQ(&libcups(), &libcups());  // once per process
}

struct Process {
  decltype(&::getpid) getpid;
};
constexpr LibraryFunction<Process> kGetpid[] = {libraryFunction<&Process::getpid>("getpid")};
constexpr LibraryFunction<Process> kAbsent[] = {
    libraryFunction<&Process::getpid>("folioprn_no_such_function")};

TEST(SharedLibrary, WhatIsMissingIsNamedInTheLoadersWords) {
  SharedLibrary<Process> absent("libfolioprn-absent.so.1", kGetpid);
  EXPECT_FALSE(absent);
  EXPECT_NE(absent.problem().find("libfolioprn-absent.so.1"), std::string::npos)
      << absent.problem();

  SharedLibrary<Process> withoutIt("libc.so.6", kAbsent);
  EXPECT_FALSE(withoutIt);
  EXPECT_NE(withoutIt.problem().find("folioprn_no_such_function"), std::string::npos)
      << withoutIt.problem();

  SharedLibrary<Process> libc("libc.so.6", kGetpid);
  ASSERT_TRUE(libc) << libc.problem();
  EXPECT_EQ(libc->getpid(), ::getpid());
  EXPECT_EQ(libc.problem(), "");
}

// A table written by hand can name one pointer twice and leave another unset: it compiles, and
// the library is refused as it loads, not called through a null pointer on a rare path.
struct TwoFunctions {
  decltype(&::getpid) getpid;
  decltype(&::getppid) getppid;
};
constexpr LibraryFunction<TwoFunctions> kOneTwice[] = {
    libraryFunction<&TwoFunctions::getpid>("getpid"),
    libraryFunction<&TwoFunctions::getpid>("getppid")};

TEST(SharedLibrary, ATableThatLeavesAPointerUnsetIsRefusedAsItLoads) {
  SharedLibrary<TwoFunctions> library("libc.so.6", kOneTwice);
  EXPECT_FALSE(library);
  EXPECT_EQ(library.functions(), nullptr);
  EXPECT_EQ(library.problem(), "libc.so.6: the function table leaves pointer 2 of 2 unset");
}

// The tables of the program, written from one list each: every pointer named is set.
#define FOLIOPRN_TEST_FUNCTIONS(X) X(getpid) X(getppid)
struct ListedFunctions {
  FOLIOPRN_TEST_FUNCTIONS(FOLIOPRN_LIBRARY_POINTER)
};
using F = ListedFunctions;
constexpr LibraryFunction<F> kListed[] = {FOLIOPRN_TEST_FUNCTIONS(FOLIOPRN_LIBRARY_ROW)};

TEST(SharedLibrary, AListGivesEachPointerItsOwnFunction) {
  SharedLibrary<ListedFunctions> library("libc.so.6", kListed);
  ASSERT_TRUE(library) << library.problem();
  EXPECT_EQ(library->getpid(), ::getpid());
  EXPECT_EQ(library->getppid(), ::getppid());
}

}  // namespace
}  // namespace folio::platform
