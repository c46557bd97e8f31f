/*
 * Splits one command line into two when `add` carries vendor options, and builds the
 * null-terminated pointer array for running either. splitVendorOptions() walks the arguments with
 * takeValue(), copying ordinary ones to `first` and holding vendor ones back for `then`. Other
 * sub-commands pass through unchanged.
 */
#include "printer_app/command_line.h"

#include <string_view>

namespace folio::printer_app {
namespace {

constexpr std::string_view kVendorPrefix = "folioprn-";

// The value of an option that takes one ("-o VALUE" or "-oVALUE"), advancing past it; empty
// when `arg` is not that option.
bool takeValue(std::string_view flag, int argc, char** argv, int& i, std::string& value) {
  const std::string_view arg = argv[i];
  if (!arg.starts_with(flag)) return false;
  if (arg.size() > flag.size()) {
    value = arg.substr(flag.size());
    return true;
  }
  // A flag that ends the line has no value: it is not consumed, and the caller copies it as it
  // stands.
  if (i + 1 >= argc) return false;
  value = argv[++i];
  return true;
}

}  // namespace

CommandLine splitVendorOptions(int argc, char** argv) {
  CommandLine line;
  for (int i = 0; i < argc; ++i) line.first.emplace_back(argv[i]);
  if (argc < 2 || std::string_view(argv[1]) != "add") return line;

  line.first = {argv[0], argv[1]};
  std::vector<std::string> vendor;
  std::string printer, uri, value;
  for (int i = 2; i < argc; ++i) {
    if (takeValue("-o", argc, argv, i, value)) {
      if (value.starts_with(kVendorPrefix)) {
        vendor.push_back(value);
        continue;
      }
      // Both spellings come out as two arguments: "-oNAME=1" becomes "-o" and "NAME=1".
      line.first.insert(line.first.end(), {"-o", value});
    } else if (takeValue("-d", argc, argv, i, value)) {
      printer = value;
      line.first.insert(line.first.end(), {"-d", value});
    } else if (takeValue("-u", argc, argv, i, value)) {
      uri = value;
      line.first.insert(line.first.end(), {"-u", value});
    } else {
      line.first.emplace_back(argv[i]);
    }
  }
  if (vendor.empty()) return line;
  // `add -d P -o folioprn-width=96` gives `add -d P`, then `modify -d P -o folioprn-width=96`. If
  // -d or -u is repeated, `modify` gets the last one.
  line.then = {argv[0], "modify"};
  if (!printer.empty()) line.then.insert(line.then.end(), {"-d", printer});
  if (!uri.empty()) line.then.insert(line.then.end(), {"-u", uri});
  for (const std::string& option : vendor) line.then.insert(line.then.end(), {"-o", option});
  return line;
}

// The pointers stay valid while `strings` lives unchanged. The final null is counted in the size,
// so argc is the size less one.
std::vector<char*> pointersOf(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace folio::printer_app
