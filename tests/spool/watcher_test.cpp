// The spool-folder watcher over a real folder, with a host that records what the program would
// have done: which reports were printed (by their content), the tooltips, the deletions.
#include "spool/watcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "spool/spool_folder.h"
#include "spool/writers.h"
#include "support/temp_dir.h"

namespace folio::spool {
namespace {

namespace fs = std::filesystem;
using report::ReportOutcome;
using testing::readFile;

// Stands in for the running program: it keeps a clock of its own, answers printing with scripted
// outcomes and logs what the watcher asks of it. The hooks let a test change the folder at an
// exact point, in the middle of a print or between two passes, so no test has to sleep or race a
// thread.
class RecordingHost : public SpoolHost {
 public:
  explicit RecordingHost(fs::path spoolFolder) : folder(std::move(spoolFolder)) {}

  // Each pass comes `passStep` after the one before on the host's clock.
  std::string spoolFolder() override {
    // The host's clock moves on here and nowhere else, so the step per pass holds as long as the
    // watcher asks for the folder once in each pass. pause() records its length without advancing
    // the clock.
    clock += passStep;
    return folder.string();
  }
  std::chrono::steady_clock::time_point now() override { return clock; }

  ReportOutcome printReport(const std::string& path, const std::string&) override {
    // The content is read before the hook runs, so a hook may rewrite or delete the file without
    // altering what is recorded as printed. The outcome is looked up after the hook, by that same
    // content.
    const std::string content = readFile(path);
    printed.push_back(content);
    events.push_back("print " + content);
    if (duringPrint) duringPrint(content);
    auto scripted = outcomes.find(content);
    return scripted == outcomes.end() ? ReportOutcome::Done : scripted->second;
  }

  std::string outputOf(const std::string& name) override { return "/docs/" + name + ".pdf"; }

  void setTooltip(std::string_view text) override {
    events.push_back("tooltip " + std::string(text));
  }

  bool processMessages() override {
    ++messagePasses;
    // Counts first and compares after: with a limit of 2, calls one and two return true and the
    // third returns false, which the watcher takes as a release.
    return messagePasses <= releaseAfterMessagePasses;
  }

  bool pause(std::chrono::milliseconds length) override {
    pauses.push_back(length);
    // The hook gets the number of pauses so far, this one included, and runs before the next pass.
    // With passesBeforeRelease at 4, the first three pauses return true and the fourth returns
    // false, so four lengths are recorded.
    if (betweenPasses) betweenPasses(pauses.size());
    return pauses.size() < passesBeforeRelease;
  }

  // Returns 0 or an errno value. A name in undeletable is refused before the event is logged, so
  // its failed deletion leaves no "remove" entry and the file stays on disk.
  int removeReport(const std::string& path) override {
    const std::string name = fs::path(path).filename().string();
    if (undeletable.count(name)) return EPERM;
    events.push_back("remove " + name);
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
  }

  fs::path folder;
  std::map<std::string, ReportOutcome> outcomes;  // by content; Done otherwise
  std::set<std::string> undeletable;              // by name
  std::function<void(const std::string&)> duringPrint;
  std::function<void(size_t)> betweenPasses;
  // SIZE_MAX in both limits means the host does not ask for release unless a test lowers them.
  size_t releaseAfterMessagePasses = SIZE_MAX;
  size_t passesBeforeRelease = SIZE_MAX;
  // With this default step, a file seen in one pass and unchanged in the next has been quiet long
  // enough to be taken. Tests that need finer timing set a shorter step.
  std::chrono::steady_clock::duration passStep = kPollPause;
  std::chrono::steady_clock::time_point clock;

  std::vector<std::string> printed;
  std::vector<std::string> events;
  std::vector<std::chrono::milliseconds> pauses;
  size_t messagePasses = 0;
};

class Watcher : public ::testing::Test {
 protected:
  // Also creates the folder when it is missing: the fixture does not make dtspool itself, and the
  // tests of a missing folder rely on that.
  fs::path drop(const std::string& name, const std::string& content) {
    return dir.write("dtspool/" + name, content);
  }
  bool present(const std::string& name) const {
    // symlink_status looks at the entry itself, so a link counts as present even if its target is
    // gone.
    return fs::exists(fs::symlink_status(dir.file("dtspool/" + name)));
  }
  static constexpr const char* kNoLeases =
      "this file system grants no read leases: only the stamps guard a report";
  // Another program's descriptor open for appending to `path`, which the watcher sees as a
  // writer; nullopt where the system cannot tell (no read leases), and the test is skipped.
  static std::optional<int> writerOn(const fs::path& path) {
    // The caller owns the returned descriptor and must close it; until then the report counts as
    // being written.
    const int writer = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    EXPECT_GE(writer, 0);
    // Opened read-only because Linux grants a read lease only on such a descriptor; a probe opened
    // for writing would itself be a writer.
    const int probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const Writers seen = writersOf(probe);
    ::close(probe);
    if (seen == Writers::Unknown) {
      ::close(writer);
      return std::nullopt;
    }
    EXPECT_EQ(seen, Writers::Some);
    return writer;
  }
  // A new state of an existing file: other content, and a stamp that differs even on a coarse
  // clock (the size changes too).
  void rewrite(const std::string& name, const std::string& content) { drop(name, content); }

  // Clears the printed list alone; events, pauses and the message count go on accumulating over
  // the test. Each pass must return nullopt, so a pass expected to end the spooler has to call
  // runPass() directly.
  std::vector<std::string> printedDuring(int passes) {
    host.printed.clear();
    for (int i = 0; i < passes; ++i) EXPECT_EQ(watcher.runPass(), std::nullopt);
    return host.printed;
  }

  testing::TempDir dir;
  // Declaration order matters: the host takes its path from dir and the watcher is built on the
  // host, so they are constructed in this order and destroyed in reverse.
  RecordingHost host{dir.file("dtspool")};
  SpoolWatcher watcher{host};
};

using Names = std::vector<std::string>;

TEST_F(Watcher, PrintsEachOrdinaryFileOnceAtRestInNameOrderAndDeletesIt) {
  drop("b.txt", "b");
  drop("A.TXT", "A");
  drop("C D.TXT", "C D");
  drop("A\xC3\xB1o.TXT", "Ano");
  drop("JOB.INI", "settings");
  drop("job.ini", "settings");
  drop("SUB/INNER.TXT", "inner");
  drop(".hidden", "hidden");
  const fs::path outside = dir.write("outside.txt", "outside");
  fs::create_symlink(outside, dir.file("dtspool/LINK.TXT"));
  // A plain open of this pipe for reading would block until a writer came, so a watcher that
  // failed to pass over it could hang the test.
  ASSERT_EQ(::mkfifo(dir.file("dtspool/PIPE").c_str(), 0600), 0);

  // The first pass only sees them: a file is taken when a second pass finds it unchanged.
  EXPECT_EQ(printedDuring(1), Names{});
  // Six are the four reports and the two settings files; the subfolder, the hidden file, the link
  // and the pipe add nothing to the count.
  EXPECT_EQ(host.messagePasses, 6u);  // after every listed file, the settings files included
  host.events.clear();
  EXPECT_EQ(printedDuring(1), (Names{"A", "Ano", "b", "C D"}));
  // The order ignores case, with b.txt between the names in A and C. The tooltip carries the name
  // in a single-byte encoding (F1 for the two UTF-8 bytes C3 B1), while the deletion must use the
  // name's original bytes. The idle tooltip returns before the file is removed.
  EXPECT_EQ(
      host.events,
      (Names{"tooltip Imprimiendo... A.TXT", "print A", "tooltip Ductor NG spooler V1.9 - Activo",
             "remove A.TXT", "tooltip Imprimiendo... A\xF1o.TXT", "print Ano",
             "tooltip Ductor NG spooler V1.9 - Activo", "remove A\xC3\xB1o.TXT",
             "tooltip Imprimiendo... b.txt", "print b", "tooltip Ductor NG spooler V1.9 - Activo",
             "remove b.txt", "tooltip Imprimiendo... C D.TXT", "print C D",
             "tooltip Ductor NG spooler V1.9 - Activo", "remove C D.TXT"}));
  EXPECT_EQ(printedDuring(2), Names{});

  for (const char* gone : {"A.TXT", "b.txt", "C D.TXT", "A\xC3\xB1o.TXT"})
    EXPECT_FALSE(present(gone)) << gone;
  for (const char* kept : {"JOB.INI", "job.ini", "SUB/INNER.TXT", ".hidden", "LINK.TXT", "PIPE"})
    EXPECT_TRUE(present(kept)) << kept;
  EXPECT_EQ(readFile(outside), "outside");
}

// The edges are the lengths: ".INI" is exactly four characters and counts, while "INI" and the
// empty name are shorter than the suffix and must give false without reading before their start.
TEST(IniFiles, StayByTheirLastFourCharactersInAnyCase) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"JOB.INI", true}, {"job.ini", true},   {"Job.iNi", true}, {"X.INI", true},
      {".INI", true},    {"INI", false},      {"JOBINI", false}, {"JOB.INI.TXT", false},
      {"JOB.IN", false}, {"JOB.INIX", false}, {"", false},
  };
  for (const auto& [name, ini] : cases) EXPECT_EQ(isIniFile(name), ini) << name;
}

TEST_F(Watcher, WaitsUntilAReportStopsChanging) {
  drop("R.TXT", "1");
  std::string content = "1";
  for (int pass = 0; pass < 4; ++pass) {
    EXPECT_EQ(printedDuring(1), Names{}) << pass;
    content += "2";
    // Each rewrite comes right after a pass, so the next pass finds a new state and starts the
    // wait again. After the loop the content is "12222": one pass sees it and the one after prints
    // it.
    rewrite("R.TXT", content);
  }
  EXPECT_EQ(printedDuring(1), Names{});
  EXPECT_EQ(printedDuring(1), Names{content});
  EXPECT_FALSE(present("R.TXT"));
}

TEST_F(Watcher, WaitsWhileAnotherProgramHasTheReportOpenForWriting) {
  const std::optional<int> writer = writerOn(drop("R.TXT", "whole report"));
  if (!writer) GTEST_SKIP() << kNoLeases;
  EXPECT_EQ(printedDuring(4), Names{});
  ::close(*writer);
  // One pass is enough here: closing without writing leaves the stamps alone, and the quiet period
  // ran out during the four passes before.
  EXPECT_EQ(printedDuring(1), Names{"whole report"});
}

// Writers that pause: each change comes within the quiet period of the one before, passes
// 100 ms apart see it, and the report is taken whole once it has been left alone that long.
TEST_F(Watcher, WritersThatPauseWithinTheQuietPeriodAreNotCut) {
  // A change is seen by the next pass, at T, and again unchanged at T+100 ms; then the next piece
  // arrives. After the last piece the passes at T and T+100 still print nothing, and the report
  // must be taken by T+300.
  host.passStep = std::chrono::milliseconds(100);
  struct Case {
    const char* name;
    bool reopens;  // closes after each piece and opens the file again to append the next
  } cases[] = {{"SLOW.TXT", false}, {"REOPENED.TXT", true}};
  for (const auto& c : cases) {
    const fs::path path = drop(c.name, "");
    int writer = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    std::string whole;
    for (int piece = 0; piece < 8; ++piece) {
      EXPECT_EQ(printedDuring(2), Names{}) << c.name << " piece " << piece;
      const std::string bytes = "piece " + std::to_string(piece) + "\r\n";
      ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      whole += bytes;
      // The reopening case adds a close after each piece, which must not be taken as the end of
      // the report. Both cases have a writer open during the passes, and neither needs leases,
      // since the quiet period alone has to hold the report back.
      if (c.reopens) {
        ::close(writer);
        writer = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(writer, 0);
      }
    }
    ::close(writer);
    EXPECT_EQ(printedDuring(2), Names{}) << c.name << ": 200 ms after its last change";
    EXPECT_EQ(printedDuring(2), Names{whole}) << c.name;
    EXPECT_FALSE(present(c.name));
  }
}

// While a report is held open, however long it has been quiet, the watcher waits for the
// folder rather than looking again at once; after its close it is taken.
TEST_F(Watcher, AReportHeldOpenIsTakenAfterItsWriterClosesIt) {
  const std::optional<int> writer = writerOn(drop("HELD.TXT", "held report"));
  if (!writer) GTEST_SKIP() << kNoLeases;
  host.passesBeforeRelease = 4;
  host.betweenPasses = [&](size_t pauses) {
    // The writer closes during the third pause, so the fourth pass prints the report and the
    // fourth pause releases the spooler.
    if (pauses == 3) ::close(*writer);
  };
  EXPECT_EQ(watcher.run(), ReportOutcome::Released);
  EXPECT_EQ(host.printed, Names{"held report"});
  ASSERT_EQ(host.pauses.size(), 4u);
  EXPECT_EQ(host.pauses[0], kPollPause) << "arriving: until its quiet period ends";
  EXPECT_EQ(host.pauses[1], kUnnotifiedPoll) << "held: no look again at once";
}

TEST_F(Watcher, AReportWhoseOutputFailedStaysAndIsPrintedAgainOnlyOnceItChanges) {
  drop("BAD.TXT", "bad");
  host.outcomes["bad"] = ReportOutcome::OutputFailed;
  host.outcomes["bad, corrected"] = ReportOutcome::OutputFailed;
  // The second pass prints and fails; the three after it must remember that state of the file and
  // not retry it.
  EXPECT_EQ(printedDuring(5), Names{"bad"});
  EXPECT_TRUE(present("BAD.TXT"));
  rewrite("BAD.TXT", "bad, corrected");
  EXPECT_EQ(printedDuring(5), Names{"bad, corrected"});
  EXPECT_TRUE(present("BAD.TXT"));
}

TEST_F(Watcher, AReportThatCannotBeDeletedIsPrintedOncePerChange) {
  drop("STUCK.TXT", "stuck");
  // Printing succeeds here and the deletion is what fails. Without a memory of the printed state,
  // the file left in the folder would be printed again in each later pass.
  host.undeletable = {"STUCK.TXT"};
  EXPECT_EQ(printedDuring(5), Names{"stuck"});
  rewrite("STUCK.TXT", "stuck again");
  EXPECT_EQ(printedDuring(5), Names{"stuck again"});
  EXPECT_TRUE(present("STUCK.TXT"));
}

TEST_F(Watcher, AReportWrittenAgainWhileItPrintedIsKeptAndPrintedInItsTurn) {
  drop("SAME.TXT", "first");
  host.duringPrint = [&](const std::string& content) {
    // The file changes after its content was read and before the watcher gets to delete it.
    // Deleting by name alone would lose the second text, which must instead go through its own two
    // passes as a new arrival.
    if (content == "first") rewrite("SAME.TXT", "second, longer");
  };
  EXPECT_EQ(printedDuring(2), Names{"first"});
  EXPECT_TRUE(present("SAME.TXT"));
  EXPECT_EQ(printedDuring(2), Names{"second, longer"});
  EXPECT_FALSE(present("SAME.TXT"));
}

TEST_F(Watcher, AReportThatVanishesOrBecomesALinkBeforeItsTurnIsNotPrinted) {
  drop("A.TXT", "A");
  drop("B.TXT", "B");
  drop("C.TXT", "C");
  drop("D.TXT", "D");
  const fs::path secret = dir.write("secret.txt", "secret");
  // All four are due in the same pass and A goes first, so B and C change after being found ready
  // but before their turn. Following the link at C.TXT would add "secret" to the printed list. D
  // shows that the pass carries on past both.
  host.duringPrint = [&](const std::string& content) {
    if (content != "A") return;
    fs::remove(dir.file("dtspool/B.TXT"));
    fs::remove(dir.file("dtspool/C.TXT"));
    fs::create_symlink(secret, dir.file("dtspool/C.TXT"));
  };
  EXPECT_EQ(printedDuring(3), (Names{"A", "D"}));
  EXPECT_TRUE(fs::is_symlink(dir.file("dtspool/C.TXT")));
  EXPECT_EQ(readFile(secret), "secret");
}

TEST_F(Watcher, SaysOnceThatTheFolderIsGoneAndAgainWhenItComesBack) {
  const std::string folder = dir.file("dtspool").string();
  // A regular file takes the folder's name, which gives a different message from a missing folder.
  // Messages follow changes of state: three passes over this file give one line, and its removal
  // gives another.
  dir.write("dtspool", "a file where the folder should be");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(printedDuring(3), Names{});
  fs::remove(dir.file("dtspool"));
  EXPECT_EQ(printedDuring(2), Names{});
  drop("R.TXT", "R");
  EXPECT_EQ(printedDuring(2), Names{"R"});
  fs::remove_all(dir.file("dtspool"));
  EXPECT_EQ(printedDuring(2), Names{});
  // The whole of stderr is compared, so a repeated message fails the test as surely as a missing
  // one.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "folioprn: no se puede leer la carpeta " + folder +
                ": no es una carpeta; se sigue mirando\n"
                "folioprn: no existe la carpeta " + folder + "; se sigue mirando\n"
                "folioprn: la carpeta " + folder + " vuelve a estar disponible\n"
                "folioprn: " + folder + "/R.TXT -> /docs/R.TXT.pdf: hecho; borrado\n"
                "folioprn: no existe la carpeta " + folder + "; se sigue mirando\n");
}

// Each report is one line: the report, its output and what became of it.
TEST_F(Watcher, SaysOneLinePerReport) {
  const std::string folder = dir.file("dtspool").string();
  drop("A.TXT", "A");
  drop("B.TXT", "B");
  drop("C.TXT", "C");
  host.outcomes["B"] = ReportOutcome::OutputFailed;
  // A failed mailing still counts as printed, so C is deleted, while B, whose output failed, stays
  // until it changes.
  host.outcomes["C"] = ReportOutcome::MailFailed;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(printedDuring(2), (Names{"A", "B", "C"}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "folioprn: " + folder +
                "/A.TXT -> /docs/A.TXT.pdf: hecho; borrado\n"
                "folioprn: " +
                folder +
                "/B.TXT -> /docs/B.TXT.pdf: no se imprimi\xC3\xB3; queda en la "
                "carpeta hasta que cambie\n"
                "folioprn: " +
                folder +
                "/C.TXT -> /docs/C.TXT.pdf: hecho, pero sin enviar por correo; "
                "borrado\n");
}

TEST_F(Watcher, ReleaseOrAnEngineRefusalEndsThePassAndLeavesTheReport) {
  for (ReportOutcome end : {ReportOutcome::Released, ReportOutcome::EngineRefused}) {
    drop("A.TXT", "A");
    drop("B.TXT", "B");
    host.outcomes["A"] = end;
    // A new watcher for each outcome starts with no memory of the files, so its first pass only
    // sees them and its second reaches A. The fixture's own watcher is not run here.
    SpoolWatcher fresh(host);
    host.printed.clear();
    EXPECT_EQ(fresh.runPass(), std::nullopt);
    EXPECT_EQ(fresh.runPass(), end);
    EXPECT_EQ(host.printed, Names{"A"});
    EXPECT_TRUE(present("A.TXT"));
    EXPECT_TRUE(present("B.TXT"));
  }
}

TEST_F(Watcher, ReleaseBetweenReportsStopsBeforeTheNext) {
  drop("A.TXT", "A");
  drop("B.TXT", "B");
  host.releaseAfterMessagePasses = 2;  // the first pass's two; "Salir" comes while A prints
  EXPECT_EQ(watcher.runPass(), std::nullopt);
  // The third message call comes after A and returns false. Unlike a release in the middle of a
  // print, A was finished, so it is deleted; B is not started.
  EXPECT_EQ(watcher.runPass(), ReportOutcome::Released);
  EXPECT_EQ(host.printed, Names{"A"});
  EXPECT_FALSE(present("A.TXT"));
  EXPECT_TRUE(present("B.TXT"));
}

TEST_F(Watcher, KeepsPollingAFolderThatAppearsLate) {
  host.betweenPasses = [&](size_t pauses) {
    // The drop creates the folder during the third pause. Pass four sees the file, so the fourth
    // pause is the short one; pass five prints it, and the sixth pause ends the run.
    if (pauses == 3) drop("LATE.TXT", "late");
  };
  host.passesBeforeRelease = 6;
  EXPECT_EQ(watcher.run(), ReportOutcome::Released);
  EXPECT_EQ(host.printed, Names{"late"});
  // A folder that does not notify is looked at every second, and again when a report's quiet
  // period ends.
  using std::chrono::milliseconds;
  EXPECT_EQ(host.pauses,
            (std::vector<milliseconds>{kUnnotifiedPoll, kUnnotifiedPoll, kUnnotifiedPoll,
                                       kPollPause, kUnnotifiedPoll, kUnnotifiedPoll}));
}

}  // namespace
}  // namespace folio::spool
