#include "mail/mail_peers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/child_process.h"
#include "support/run_program.h"

namespace folio::mail::testing {

// How AUTH PLAIN and AUTH LOGIN carry the passwords: the blob and its own base64.
const std::vector<std::string> kSecrets = {
    kPassword, kPopPassword,
    "Q2bqdmOeG2YfjyO0YX0aTNV0",                      // base64 of kPassword
    "AFXocrAerc5NOWEwrGTJQ2jaymTqI8WphzS9NB6fXEE2",  // AUTH PLAIN of user and password
    "QnU5CA8iQK6KJrXrDsA=",                          // base64 of kPopPassword
    "AFZlbnRhcy5NYWRyaWQAQnU5CA8iQK6KJrXrDsA="};     // AUTH PLAIN for POP

// Looks for the passwords both in clear and in the base64 forms that AUTH sends, because a log
// could leak either. The where text says which output held one.
void expectNoSecret(const std::string& text, const std::string& where) {
  for (const auto& secret : kSecrets) EXPECT_EQ(text.find(secret), std::string::npos) << where;
}
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using folio::testing::readFile;

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kDovecot = "/usr/sbin/dovecot";
const std::string kScripts = std::string(FOLIOPRN_SOURCE_DIR) + "/tests/mail/";

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

void require(const char* path, const char* package) {
  // Checked before anything is spawned, so that the message can name the package to install.
  if (::access(path, X_OK) != 0)
    fail(std::string(path) + " is missing: the mail tests need the Debian package " + package);
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushed here because the destructor of the stream would swallow a write error, and the server
  // would then start on a cut-off file.
  if (!out.flush()) fail("cannot write " + path.string());
}

// A socket on 127.0.0.1 and a port the system chose; -1 on failure.
int loopbackSocket(int& port) {
  // Close-on-exec keeps the socket out of the spawned servers, which would otherwise hold the port
  // open after it is closed here.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is left at 0, which asks the system for a free one, so getsockname has to follow bind
  // to learn the number.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    fail(std::string("socket: ") + std::strerror(errno));
  port = ntohs(address.sin_port);
  return fd;
}

bool accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  // A completed connection is proof enough that the server listens; it is closed at once without a
  // word being exchanged.
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// Waits for `ready` while `pid` runs; throws with the server's output when it ends or stalls.
void awaitStart(pid_t pid, const std::function<bool()>& ready, const fs::path& output,
                const char* what) {
  auto deadline = Clock::now() + 20s;
  while (Clock::now() < deadline) {
    if (ready()) return;
    // A wait of 0 ms only polls, so a server that dies at once is reported with its output instead
    // of after the full 20 seconds.
    if (auto status = folio::testing::waitForExit(pid, 0ms))
      fail(std::string(what) + " exited with status " + std::to_string(*status) + ":\n" +
           readFile(output));
    std::this_thread::sleep_for(20ms);
  }
  // The constructor that called this is about to be left by an exception, so its destructor will
  // not run and the child has to be stopped here.
  folio::testing::stopProcess(pid);
  fail(std::string(what) + " did not start within 20 s:\n" + readFile(output));
}

// Turns backslash t, n and r back into tab, line feed and carriage return. Any other escaped
// character stands for itself, so a double backslash gives one, and a lone backslash at the end is
// kept.
std::string unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// Splits at the real tabs before unescaping, so an escaped tab stays inside its field. Even an
// empty line gives one empty field, which is why callers can read the first without a check.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(unescaped(std::string_view(line).substr(start, tab - start)));
  fields.push_back(unescaped(std::string_view(line).substr(start)));
  return fields;
}

}  // namespace

// Makes one certificate for each host and keeps it for the rest of the run. The static folder
// keeps the files alive, and a std::map does not move its entries, so the returned reference stays
// valid when other hosts are added.
const Certificate& testCertificate(const std::string& host) {
  static folio::testing::TempDir dir;
  static std::map<std::string, Certificate> made;
  if (auto found = made.find(host); found != made.end()) return found->second;
  Certificate c{(dir.path() / (host + ".pem")).string(), (dir.path() / (host + ".key")).string()};
  const std::string names =
      "subjectAltName=DNS:" + host + (host == "localhost" ? ",IP:127.0.0.1" : "");
  auto result = folio::testing::runProgram(
      {"/usr/bin/openssl",
       {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", c.key, "-out", c.certificate, "-days", "2", "-subj", "/CN=" + host, "-addext",
        names},
       {},
       ""});
  if (result.status != 0) fail("openssl could not make the test certificate:\n" + result.err);
  return made.emplace(host, std::move(c)).first->second;
}

// ---- SmtpServer.

SmtpServer::SmtpServer(SmtpSecurity security, std::string mechanisms,
                       const Certificate& certificate) {
  require(kPython, "python3-aiosmtpd");
  fs::create_directories(dir_.file("mail"));
  const char* mode = security == SmtpSecurity::Plain             ? "plain"
                     : security == SmtpSecurity::StartTls        ? "starttls"
                     : security == SmtpSecurity::RefusesStartTls ? "refuse-starttls"
                                                                 : "tls";
  const fs::path output = dir_.file("server.log");
  pid_ = folio::testing::spawnLogged(
      {kPython, kScripts + "smtp_server.py", "--security", mode, "--user", kUser, "--password",
       kPassword, "--maildir", dir_.file("mail").string(), "--cert", certificate.certificate,
       "--key", certificate.key, "--mechanisms", mechanisms},
      output.string());
  awaitStart(
      pid_,
      [&] {
        // The script prints a line such as "PORT 40123" once it has its port. The whole log is
        // read again at each poll, and port_ stays at 0 until that line is there.
        std::istringstream lines(readFile(output));
        for (std::string line; std::getline(lines, line);)
          if (line.starts_with("PORT ")) port_ = std::atoi(line.c_str() + 5);
        return port_ > 0;
      },
      output, "aiosmtpd");
}

SmtpServer::~SmtpServer() { folio::testing::stopProcess(pid_); }

// Waits only for the first message; later ones are returned if they are there by then. With a wait
// of zero it reports what has already arrived.
std::vector<DeliveredMessage> SmtpServer::messages(std::chrono::milliseconds wait) const {
  auto deadline = Clock::now() + wait;
  auto first = dir_.file("mail") / "message-1.envelope";
  while (!fs::exists(first) && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  std::vector<DeliveredMessage> found;
  for (int n = 1;; ++n) {
    auto base = dir_.file("mail") / ("message-" + std::to_string(n));
    // Messages are numbered from 1 without gaps, so the first missing envelope ends the list.
    if (!fs::exists(base.string() + ".envelope")) break;
    DeliveredMessage message{readFile(base.string() + ".eml"), {}};
    std::istringstream lines(readFile(base.string() + ".envelope"));
    for (std::string line; std::getline(lines, line);) {
      auto fields = fieldsOf(line);
      // A line without a tab has a name but no value, and gets an empty one.
      message.envelope.emplace(fields[0], fields.size() > 1 ? fields[1] : "");
    }
    found.push_back(std::move(message));
  }
  return found;
}

std::string SmtpServer::log() const { return readFile(dir_.file("server.log")); }

// ---- PopServer.

PopServer::PopServer(bool tls) {
  require(kDovecot, "dovecot-pop3d");
  // A writable array, because mkdtemp puts the real name in place of the Xs.
  char pattern[] = "/tmp/folioprn-pop3-XXXXXX";
  if (!::mkdtemp(pattern)) fail(std::string("mkdtemp: ") + std::strerror(errno));
  dir_ = pattern;
  // mkdtemp opens the folder to its owner only. Under root, dovecot's processes run as other users
  // and have to get in.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const char* folder : {"run", "state", "home"}) fs::create_directories(dir_ / folder);

  // Run as root, dovecot serves the mailbox as an ordinary user (it refuses root) through its
  // own accounts; run as anyone else, everything is that user's.
  const bool root = ::getuid() == 0;
  const passwd* me = ::getpwuid(::getuid());
  const std::string self = me ? me->pw_name : "nobody";
  const group* mine = ::getgrgid(::getgid());
  const std::string group = mine ? mine->gr_name : "nogroup";
  const uid_t mailUid = root ? 65534 : ::getuid();
  const gid_t mailGid = root ? 65534 : ::getgid();
  // The mail user creates the mailbox under home, so as root that folder has to be handed over
  // first.
  if (root && ::chown((dir_ / "home").c_str(), mailUid, mailGid) != 0)
    fail("chown " + (dir_ / "home").string() + ": " + std::strerror(errno));

  int probe = loopbackSocket(port_);
  ::close(probe);  // dovecot takes a port by number; the moment between is harmless here
  const std::string d = dir_.string();
  writeText(dir_ / "passwd", std::string(kUser) + ":{PLAIN}" + kPopPassword + "\n");
  // A path after "<" makes dovecot read the value from that file. Without TLS, plain text logins
  // must be allowed explicitly. The empty chroot settings and the accounts set to the current user
  // let dovecot run without root rights.
  writeText(dir_ / "dovecot.conf",
            "base_dir = " + d + "/run\nstate_dir = " + d + "/state\nlog_path = " + d +
                "/dovecot.log\nprotocols = pop3\nlisten = 127.0.0.1\n" +
                (tls ? "ssl = required\nssl_cert = <" + testCertificate().certificate +
                           "\nssl_key = <" + testCertificate().key + "\n"
                     : "ssl = no\ndisable_plaintext_auth = no\n") +
                "auth_mechanisms = plain login\n"
                "auth_username_format = %u\nauth_failure_delay = 0\n" +
                (root ? "default_login_user = dovenull\ndefault_internal_user = dovecot\n"
                      : "default_login_user = " + self + "\ndefault_internal_user = " + self +
                            "\ndefault_internal_group = " + group + "\n") +
                "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u " + d +
                "/passwd\n}\nuserdb {\n  driver = static\n  args = uid=" + std::to_string(mailUid) +
                " gid=" + std::to_string(mailGid) + " home=" + d +
                "/home/%u\n}\nmail_location = maildir:~/Maildir\n"
                "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    port = " +
                std::to_string(port_) +
                "\n  }\n  inet_listener pop3s {\n    port = 0\n  }\n}\n"  // never the system's 995
                "service anvil {\n  chroot =\n}\n");
  const fs::path output = dir_ / "dovecot.out";
  // -F keeps dovecot in the foreground, so pid_ is the server itself and stopping it works.
  pid_ = folio::testing::spawnLogged({kDovecot, "-F", "-c", d + "/dovecot.conf"}, output.string());
  // A constructor that throws never gets its destructor, so the folder is removed here; awaitStart
  // has already dealt with the process.
  try {
    awaitStart(
        pid_, [&] { return accepts(port_); }, output, "dovecot");
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    throw;
  }
}

PopServer::~PopServer() {
  // The server goes first, since it could still write into the folder while that is being removed.
  // The error code keeps a failed removal from throwing out of the destructor.
  folio::testing::stopProcess(pid_);
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

std::string PopServer::log() const { return readFile(dir_ / "dovecot.log"); }

// ---- SilentServer and ClosedPort.

SilentServer::SilentServer() {
  listener_ = loopbackSocket(port_);
  // The system completes every connection into the backlog; nobody ever accepts or answers.
  if (::listen(listener_, 16) != 0) fail(std::string("listen: ") + std::strerror(errno));
}

SilentServer::~SilentServer() { ::close(listener_); }

// Bound but never listening: connections are refused, and holding the socket keeps any other
// program from taking the port meanwhile.
ClosedPort::ClosedPort() { socket_ = loopbackSocket(port_); }

ClosedPort::~ClosedPort() { ::close(socket_); }

// ---- Reading a message back.

std::string ReadMessage::header(const std::string& name) const {
  // A missing header and an empty one both give an empty string.
  auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

ReadMessage readBack(const DeliveredMessage& delivered) {
  folio::testing::TempDir dir;
  auto source = dir.write("message.eml", delivered.raw);
  // The script writes its summary, the body and the attachments into the temporary folder, so
  // everything has to be read into the result before this function returns and the folder goes.
  auto result = folio::testing::runProgram(
      {kPython, {kScripts + "read_message.py", source.string(), dir.path().string()}, {}, ""});
  if (result.status != 0) fail("read_message.py failed:\n" + result.err);
  ReadMessage message;
  std::istringstream lines(readFile(dir.file("summary")));
  for (std::string line; std::getline(lines, line);) {
    auto f = fieldsOf(line);
    const std::string& kind = f[0];
    // at() throws when the script writes fewer fields than expected, so a malformed summary fails
    // the test instead of reading past the end.
    if (kind == "header") message.headers.emplace(f.at(1), f.at(2));
    if (kind == "defects") message.defects = f.at(1);
    if (kind == "body-type") message.bodyType = f.at(1);
    if (kind == "body-charset") message.bodyCharset = f.at(1);
    if (kind == "body-encoding") message.bodyEncoding = f.at(1);
    if (kind == "body-text") message.bodyText = f.at(1);
    // The fourth field is the path of a file with the attachment's content, which keeps binary
    // data out of the summary.
    if (kind == "attachment") message.attachments.push_back({f.at(1), f.at(2), readFile(f.at(3))});
  }
  if (fs::exists(dir.file("body"))) message.bodyBytes = readFile(dir.file("body"));
  return message;
}

}  // namespace folio::mail::testing
