#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "platform/settings_file.h"

namespace folio::platform {
namespace {

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<std::string> setting(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::string homeFolder() {
  if (auto home = setting("HOME")) return *home;
  const passwd* user = ::getpwuid(::getuid());
  return user && user->pw_dir ? user->pw_dir : "/";
}

// The value of one line of user-dirs.dirs, written as the shell would read it:
// XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path, in double quotes.
std::optional<std::string> documentsDirLine(std::string_view line, const std::string& home) {
  constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  if (line.size() < 2 || line.front() != '"') return std::nullopt;
  size_t close = line.find('"', 1);
  while (close != std::string_view::npos && line[close - 1] == '\\')
    close = line.find('"', close + 1);
  if (close == std::string_view::npos) return std::nullopt;

  std::string value;
  std::string_view quoted = line.substr(1, close - 1);
  for (size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    value += quoted[i];
  }
  if (value == "$HOME" || value.starts_with("$HOME/")) value = home + value.substr(5);
  if (!value.starts_with('/')) return std::nullopt;  // the file allows nothing else
  return value;
}

std::optional<std::string> documentsFromUserDirs(const std::string& home) {
  std::string config = setting("XDG_CONFIG_HOME").value_or(home + "/.config");
  const std::string path = config + "/user-dirs.dirs";
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return std::nullopt;  // the usual case
  const auto text = readSettingsFile(path);
  if (!text) {
    diagnostic(text.message() + "; los documentos van a ~/Documents");
    return std::nullopt;
  }
  std::optional<std::string> found;
  // The last assignment wins, as when the shell sources the file.
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);)
    if (auto value = documentsDirLine(line, home)) found = value;
  return found;
}

}  // namespace

std::string tempFolder() { return withoutTrailingSlashes(setting("TMPDIR").value_or("/tmp")); }

std::string documentsFolder() {
  std::string home = homeFolder();
  std::optional<std::string> chosen = setting("XDG_DOCUMENTS_DIR");
  if (!chosen) chosen = documentsFromUserDirs(home);
  std::string folder = withoutTrailingSlashes(chosen.value_or(home + "/Documents"));
  // A folder that cannot be made shows up when the document is written, with its own message.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

std::string spoolFolder() { return resolvePath("\\dtspool"); }

}  // namespace folio::platform
