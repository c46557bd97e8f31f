#include "platform/ports.h"

#include <cstdlib>
#include <string>

#include "platform/ascii.h"

namespace folio::platform {
namespace {

constexpr std::string_view kQueuePrefix = "cups:";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The port as the user wrote it, without surrounding blanks and without the ":" and ","
// that follow DOS port names ("LPT1:", and "LPT1:," from the port list).
std::string_view bareName(std::string_view name) {
  while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && (isBlank(name.back()) || name.back() == ':' || name.back() == ','))
    name.remove_suffix(1);
  return name;
}

// n of "LPTn" (n from 1), or 0.
int parallelPortNumber(std::string_view name) {
  if (!name.starts_with("LPT") || name.size() == 3 || name.size() > 5) return 0;
  int n = 0;
  for (char c : name.substr(3)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

PortTarget fromSetting(std::string_view value) {
  if (value.starts_with(kQueuePrefix))
    return {PortTarget::Kind::CupsQueue, std::string(value.substr(kQueuePrefix.size()))};
  return {PortTarget::Kind::Path, std::string(value)};
}

}  // namespace

PortTarget portTarget(std::string_view portName) {
  std::string_view name = bareName(portName);
  std::string key = upperAscii(name);
  // A queue named as such ("cups:QUEUE", as the port list stores a destination) is that queue,
  // whatever its name looks like.
  if (key.starts_with(upperAscii(kQueuePrefix)))
    return {PortTarget::Kind::CupsQueue, std::string(name.substr(kQueuePrefix.size()))};
  std::string variable = "FOLIOPRN_PORT_" + key;
  if (const char* setting = std::getenv(variable.c_str()); setting && *setting && !key.empty())
    return fromSetting(setting);
  if (key == "PRN") return portTarget("LPT1");
  if (int n = parallelPortNumber(key); n > 0)
    return {PortTarget::Kind::Path, "/dev/lp" + std::to_string(n - 1)};
  return {PortTarget::Kind::CupsQueue, std::string(name)};
}

}  // namespace folio::platform
