// DOS names into host paths: the literal translation, the match without regard to case in a
// folder of the target's own, and a document's name made from one.
#include <cctype>
#include <string>

#include "engine/parsename.h"
#include "fuzz_support.h"
#include "platform/dos_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  static const bool ready = [] {
    fuzz::scratchFile("Logo.Dat", "x");  // the scratch folder is FOLIOPRN_ROOT
    ::setenv("FOLIOPRN_DRIVE_D", (fuzz::scratchFolder() + "/d").c_str(), 1);
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  const std::string name(input.rest());
  const std::string host = platform::hostPath(name);
  const std::string& root = fuzz::scratchFolder();
  // A name rooted at a drive (all but D: lie in the scratch folder) never leaves it.
  const bool drive =
      name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  const bool rooted = name.starts_with('\\') || (drive && (name[0] | 0x20) != 'd');
  if (rooted && host.compare(0, root.size(), root) != 0) __builtin_trap();
  platform::resolvePath(name);
  engine::PARSENAME(name, "pdf");
  return 0;
}
