/*
 * Finds or makes the folders that documents go to, writes a job's bytes there under a free name,
 * and counts a job's pages. documentFolder() yields a resolved path inside the spool root, which
 * can then be given to storeUnique() as its folder. The naming and mode rules are process-wide:
 * placeDocumentsAsAQueue() must run before storeUnique() for them to apply, and
 * queueDocumentsSetting() passes the same rules to child programs.
 */
#include "printer_app/documents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "io/replacing_file_sink.h"
#include "platform/codepage.h"
#include "platform/errno_text.h"
#include "platform/fd.h"
#include "platform/queue_setting.h"

namespace folio::printer_app {
namespace {

// The setgid bit makes new files take the folder's group, which the document mode then lets read
// them.
constexpr mode_t kFolderMode = 02750;
constexpr mode_t kDocumentMode = 0640;

// An empty result means realpath failed, with the reason left in errno for the caller's message.
std::string resolved(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

Status makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), kFolderMode) == 0) {
    // The umask may have taken bits away; setgid must be set explicitly on some systems.
    ::chmod(path.c_str(), kFolderMode);
    return {};
  }
  // Two jobs may make the same folder at once; the one that comes second carries on.
  if (errno == EEXIST) return {};
  return fail("no se puede crear la carpeta " + path + ": " + platform::errnoTextUtf8(errno));
}

}  // namespace

std::string spoolRoot() {
  std::string root = "/var/spool/folioprn";
  // An empty variable counts as unset. Trailing slashes are then dropped, but a lone "/" stays.
  if (const char* set = std::getenv("FOLIOPRN_SPOOL_ROOT"); set && *set) root = set;
  while (root.size() > 1 && root.ends_with('/')) root.pop_back();
  return root;
}

std::string stateFolder() {
  const char* set = std::getenv("FOLIOPRN_STATE_DIR");
  return set && *set ? set : "/var/lib/folioprn";
}

Result<std::string> documentFolder(const std::string& root, std::string_view relative) {
  const std::string realRoot = resolved(root);
  if (realRoot.empty())
    return fail("no existe la carpeta de documentos " + root + ": " +
                platform::errnoTextUtf8(errno));
  std::string path = realRoot;
  size_t start = 0;
  while (start < relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    // Empty parts are skipped, so "a//b/" makes "a" and then "a/b".
    if (end > start) {
      path += "/" + std::string(relative.substr(start, end - start));
      if (auto made = makeFolder(path); !made) return made.failure();
    }
    start = end + 1;
  }
  const std::string real = resolved(path);
  // The slash in the comparison matters: with root /srv/spool, /srv/spool2/a shares the prefix but
  // is outside.
  if (real != realRoot && !real.starts_with(realRoot + "/"))
    return fail("la carpeta " + path + " no est\u00e1 dentro de " + realRoot);
  return real;
}

void placeDocumentsAsAQueue() { io::setPlacement({.unique = true, .mode = kDocumentMode}); }

std::string queueDocumentsSetting() {
  char mode[8];
  // Octal with a leading zero, here "0640", from the same constant that placeDocumentsAsAQueue()
  // uses.
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(kDocumentMode));
  return std::string(platform::kQueueDocumentsVariable) + "=unique " + mode;
}

Result<std::string> storeUnique(int fd, const std::string& folder, std::string_view base,
                                std::string_view ext) {
  io::ReplacingFileSink sink(folder + "/" + std::string(base) + std::string(ext));
  ::lseek(fd, 0, SEEK_SET);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("no se pudo leer el trabajo: " + platform::errnoTextUtf8(errno));
    if (n == 0) break;
    sink.write(std::string_view(buffer, static_cast<size_t>(n)));
  }
  // Write errors surface here, since the loop does not check them. The sink's message is in the
  // ANSI code page and is converted to UTF-8.
  if (auto done = sink.finish(); !done)
    return fail("no se pudo escribir " + sink.path() + ": " + platform::ansiToUtf8(done.message()));
  return sink.path();
}

int countPages(int fd, bool pdf) {
  ::lseek(fd, 0, SEEK_SET);
  // Text starts at one page, so two form feeds give 3; a PDF starts at zero and counts its page
  // objects.
  int pages = pdf ? 0 : 1;
  // A PDF page object is "/Type /Page" (blanks or none between), never "/Type /Pages"; the
  // last bytes of a block wait for the next, in case a name goes on there.
  constexpr size_t kKept = 32;
  std::string text;
  char buffer[65536];
  for (bool end = false; !end;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    end = n <= 0;
    if (!pdf) {
      for (ssize_t i = 0; i < n; ++i) pages += buffer[i] == '\f';
      continue;
    }
    if (n > 0) text.append(buffer, static_cast<size_t>(n));
    // A "/Type" starting before the limit has at least 32 bytes from its start to read the name
    // in. With 100 bytes held, matches starting below 68 are handled now and the last 32 bytes are
    // kept; at the end of input the limit is the whole text.
    const size_t limit = end ? text.size() : (text.size() > kKept ? text.size() - kKept : 0);
    size_t at = 0;
    while ((at = text.find("/Type", at)) != std::string::npos && at < limit) {
      size_t i = at + 5;
      while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
      if (text.compare(i, 5, "/Page") == 0 && (i + 5 == text.size() || text[i + 5] != 's')) ++pages;
      at = i;
    }
    text.erase(0, std::min(limit, at == std::string::npos ? limit : at));
  }
  ::lseek(fd, 0, SEEK_SET);
  // A PDF in which no page object was found still counts as one page. The offset is back at the
  // start by now, so the descriptor can serve as a child's standard input.
  return pdf ? std::max(pages, 1) : pages;
}

}  // namespace folio::printer_app
