#pragma once
// DOS printer ports (PRN, LPT1: to LPT6:) mapped onto this machine.
#include <string>
#include <string_view>

namespace folio::platform {

struct PortTarget {
  enum class Kind { Path, CupsQueue };
  Kind kind = Kind::Path;
  std::string target;  // a device or file path, or a CUPS queue name
};

// A name "cups:QUEUE" (what the port dialog stores for a CUPS destination) is that queue.
// FOLIOPRN_PORT_<NAME> (NAME upper-cased, without ":" and trailing ",") names a device or file
// path, or "cups:QUEUE". Defaults: LPTn is /dev/lp(n-1), PRN is LPT1. Any other name with no
// setting is taken as a CUPS queue of that name.
PortTarget portTarget(std::string_view portName);

}  // namespace folio::platform
