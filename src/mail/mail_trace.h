#pragma once
// The trace of a mail conversation, as the settings file can ask for it: what the program and
// the servers said, line by line, without a single credential. The command that starts a login
// shows as "AUTH <hidden>" (POP's USER, PASS and APOP likewise), and every answer the program
// gives to the server's challenges during it is left out. The message itself shows as its size.
#include <cstdio>
#include <string>
#include <string_view>

namespace folio::mail {

class MailTrace {
 public:
  MailTrace() = default;  // writes nowhere
  // A new file at the name, readable by its owner only since it names addresses; a link there
  // is replaced, never followed. Writes nowhere when the file cannot be made.
  explicit MailTrace(const std::string& hostPath);
  ~MailTrace();
  MailTrace(const MailTrace&) = delete;
  MailTrace& operator=(const MailTrace&) = delete;

  bool open() const { return file_ != nullptr; }

  void note(std::string_view text);  // the program's own remarks
  void fromServer(std::string_view lines);
  void toServer(std::string_view lines);
  void messageData(size_t bytes);  // part of the message went out

 private:
  void write(std::string_view prefix, std::string_view line);
  void flushMessageSize();

  std::FILE* file_ = nullptr;
  bool inLogin_ = false;
  size_t messageBytes_ = 0;
};

}  // namespace folio::mail
