#include "platform/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::platform {
namespace {

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string settingOr(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : std::string(fallback);
}

// base + "/" + rest, without doubling the separator.
std::string joined(const std::string& base, std::string_view rest) {
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) return base;
  return base.ends_with('/') ? base + std::string(rest) : base + "/" + std::string(rest);
}

std::string driveFolder(char letter) {
  std::string setting = "FOLIOPRN_DRIVE_";
  setting += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return withoutTrailingSlashes(settingOr(setting.c_str(), driveRoot()));
}

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals component without regard to ASCII case; the first in
// byte order when several do, so the choice does not depend on the order of the listing.
std::optional<std::string> caseInsensitiveEntry(const std::string& folder,
                                                const std::string& component) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(listing)) {
    if (::strcasecmp(entry->d_name, component.c_str()) != 0) continue;
    if (!best || entry->d_name < *best) best = entry->d_name;
  }
  ::closedir(listing);
  return best;
}

std::vector<std::string> componentsOf(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The part of a DOS name below its drive's root with "." and ".." worked out as DOS did: ".."
// at the root stays at the root, so no name climbs above its drive. A trailing separator is
// kept.
std::string belowDriveRoot(std::string_view rest) {
  std::vector<std::string> kept;
  for (std::string& part : componentsOf(rest)) {
    if (part == ".") continue;
    if (part != "..")
      kept.push_back(std::move(part));
    else if (!kept.empty())
      kept.pop_back();
  }
  std::string below;
  for (const std::string& part : kept) below += "/" + part;
  if (rest.ends_with('/') && !below.empty()) below += '/';
  return below;
}

}  // namespace

std::string driveRoot() { return withoutTrailingSlashes(settingOr("FOLIOPRN_ROOT", "/")); }

std::string hostPath(std::string_view dosName) {
  std::string name(dosName);
  std::replace(name.begin(), name.end(), '\\', '/');
  bool hasDrive =
      name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  if (hasDrive)
    return joined(driveFolder(name[0]), belowDriveRoot(std::string_view(name).substr(2)));
  // Only a backslash means the drive root; a name that begins with "/" is a host path already.
  if (dosName.starts_with('\\')) return joined(driveRoot(), belowDriveRoot(name));
  return name;
}

namespace {
std::string exactFolder;  // ExactNamesIn's, while one lives
}  // namespace

ExactNamesIn::ExactNamesIn(std::string folder) { exactFolder = std::move(folder); }
ExactNamesIn::~ExactNamesIn() { exactFolder.clear(); }

std::string resolvePath(std::string_view dosName) {
  std::string path = hostPath(dosName);
  if (path.empty() || exists(path)) return path;
  if (!exactFolder.empty() && path.size() > exactFolder.size() && path.starts_with(exactFolder) &&
      path[exactFolder.size()] == '/' &&
      path.find('/', exactFolder.size() + 1) == std::string::npos)
    return path;

  std::string resolved = path.starts_with('/') ? "/" : "";
  bool matching = true;  // once a folder is missing, nothing below it can match either
  for (const std::string& component : componentsOf(path)) {
    std::string exact = resolved + component;
    if (matching && !exists(exact)) {
      std::optional<std::string> entry = caseInsensitiveEntry(resolved, component);
      if (entry)
        exact = resolved + *entry;
      else
        matching = false;
    }
    resolved = exact + "/";
  }
  if (!path.ends_with('/') && resolved.size() > 1) resolved.pop_back();
  return resolved;
}

}  // namespace folio::platform
