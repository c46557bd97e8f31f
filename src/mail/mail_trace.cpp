#include "mail/mail_trace.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "platform/fd.h"
#include "platform/temp_file.h"

namespace folio::mail {
namespace {

// Commands whose arguments are credentials, with what the trace shows instead.
struct Hidden {
  std::string_view command;
  std::string_view shown;
};
constexpr std::array<Hidden, 4> kHiddenCommands = {{
    {"AUTH", "AUTH <hidden>"},
    {"USER", "USER <hidden>"},
    {"PASS", "PASS <hidden>"},
    {"APOP", "APOP <hidden>"},
}};

bool startsWithWord(std::string_view line, std::string_view word) {
  return line.size() >= word.size() && ::strncasecmp(line.data(), word.data(), word.size()) == 0 &&
         (line.size() == word.size() || line[word.size()] == ' ');
}

// A challenge asks for more of the login: SMTP's 334, POP3's "+ ".
bool isChallenge(std::string_view line) {
  return line.starts_with("334") || line == "+" || line.starts_with("+ ");
}

template <typename Each>
void forEachLine(std::string_view lines, Each each) {
  while (!lines.empty()) {
    size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) each(line);
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
}

}  // namespace

// A new file of the owner's only, made exclusively beside the name and then put in its place:
// whatever the name held, a symlink included, is replaced and never written through.
MailTrace::MailTrace(const std::string& hostPath) {
  const std::filesystem::path name(hostPath);
  const std::string folder = name.has_parent_path() ? name.parent_path().string() : ".";
  auto made = platform::createExclusiveFile(folder, "." + name.filename().string() + "-", ".tmp");
  if (!made) return;
  platform::Fd fd(made->fd);
  if (::rename(made->path.c_str(), hostPath.c_str()) != 0) {
    ::unlink(made->path.c_str());
    return;
  }
  file_ = ::fdopen(fd.get(), "w");
  if (file_) fd.release();
}

MailTrace::~MailTrace() {
  if (!file_) return;
  flushMessageSize();
  std::fclose(file_);
}

void MailTrace::write(std::string_view prefix, std::string_view line) {
  if (!file_) return;
  std::fwrite(prefix.data(), 1, prefix.size(), file_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
}

void MailTrace::flushMessageSize() {
  if (messageBytes_ == 0) return;
  write("> ", "<message, " + std::to_string(messageBytes_) + " bytes>");
  messageBytes_ = 0;
}

void MailTrace::note(std::string_view text) {
  forEachLine(text, [&](std::string_view line) { write("* ", line); });
}

void MailTrace::fromServer(std::string_view lines) {
  flushMessageSize();
  forEachLine(lines, [&](std::string_view line) {
    if (!isChallenge(line)) inLogin_ = false;
    write("< ", line);
  });
}

void MailTrace::toServer(std::string_view lines) {
  flushMessageSize();
  forEachLine(lines, [&](std::string_view line) {
    for (const auto& hidden : kHiddenCommands) {
      if (!startsWithWord(line, hidden.command)) continue;
      inLogin_ = true;
      return write("> ", hidden.shown);
    }
    // An answer to a challenge is the login itself.
    if (!inLogin_) write("> ", line);
  });
}

void MailTrace::messageData(size_t bytes) { messageBytes_ += bytes; }

}  // namespace folio::mail
