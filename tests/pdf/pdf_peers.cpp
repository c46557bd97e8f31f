/*
 * Runs command-line PDF tools as child processes and turns their output into values that tests can
 * compare. The helpers first look for the tool on PATH, then run it through one function that
 * collects its output and exit status, and parse what it printed or, for a pixel, the image file
 * it wrote. Failures are recorded without stopping the test, so a helper that cannot go on returns
 * an empty or -1 result and its caller must cope with that.
 */
#include "pdf/pdf_peers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace folio::testing {

// `argv` must hold at least the program's name. The status stays -1 when the pipe or the start
// fails, or when a signal ends the program.
PeerRun runPeer(const std::vector<std::string>& argv, Stderr stderrOutput) {
  PeerRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  if (stderrOutput == Stderr::Kept) {
    // Both streams share the one pipe, so errors appear in `out` among the normal output.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  // posix_spawnp wants pointers to non-const char; they point into `argv`, which outlives the
  // call.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end before reading, or read would never see the end of the
  // output.
  close(pipeFds[1]);
  // Read to the end before waiting: a child that fills the pipe blocks until someone reads, and
  // waiting first would then hang both.
  char block[4096];
  ssize_t got;
  while ((got = read(pipeFds[0], block, sizeof block)) > 0) run.out.append(block, got);
  close(pipeFds[0]);
  // Without a child `pid` is not set, so there is nothing to wait for.
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool havePeer(const std::string& program, const std::string& package) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  std::istringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':'))
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  ADD_FAILURE() << program << " is missing: install the Debian package " << package;
  return false;
}

void expectQpdfClean(const std::filesystem::path& pdf) {
  if (!havePeer("qpdf", "qpdf")) return;
  PeerRun run = runPeer({"qpdf", "--check", pdf.string()});
  EXPECT_EQ(run.status, 0) << pdf << "\n" << run.out;
  // Exit status 0 alone is not enough; qpdf must also print its sentence that it found no errors.
  EXPECT_NE(run.out.find("No syntax or stream encoding errors"), std::string::npos) << run.out;
}

namespace {

// pdfinfo's value for every line that begins with `label` and holds `key` before its colon.
std::vector<std::string> pdfinfoValues(const std::filesystem::path& pdf, const std::string& label,
                                       const std::string& key,
                                       const std::vector<std::string>& extra = {}) {
  std::vector<std::string> values;
  if (!havePeer("pdfinfo", "poppler-utils")) return values;
  std::vector<std::string> argv{"pdfinfo"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(pdf.string());
  PeerRun run = runPeer(argv);
  EXPECT_EQ(run.status, 0) << run.out;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t colon = line.find(':');
    if (!line.starts_with(label) || colon == std::string::npos) continue;
    // With label "Page " and key " size", "Page    1 size: 612 x 792 pts" gives "612 x 792 pts",
    // while the page's "rot" line is passed over.
    if (line.substr(0, colon).find(key) == std::string::npos) continue;
    std::size_t value = line.find_first_not_of(' ', colon + 1);
    values.push_back(value == std::string::npos ? std::string() : line.substr(value));
  }
  return values;
}

}  // namespace

int pdfPages(const std::filesystem::path& pdf) {
  auto pages = pdfinfoValues(pdf, "Pages", "Pages");
  return pages.empty() ? -1 : std::stoi(pages.front());
}

std::vector<std::string> pdfPageSizes(const std::filesystem::path& pdf) {
  // The page count comes first because pdfinfo lists sizes page by page only when given a range.
  int pages = pdfPages(pdf);
  if (pages < 1) return {};
  return pdfinfoValues(pdf, "Page ", " size", {"-f", "1", "-l", std::to_string(pages)});
}

std::string pdfText(const std::filesystem::path& pdf) {
  if (!havePeer("pdftotext", "poppler-utils")) return {};
  // The last "-" sends the text to stdout, where runPeer collects it.
  PeerRun run = runPeer({"pdftotext", "-layout", "-enc", "UTF-8", pdf.string(), "-"});
  EXPECT_EQ(run.status, 0) << run.out;
  return run.out;
}

std::vector<std::vector<std::string>> pdfImages(const std::filesystem::path& pdf) {
  std::vector<std::vector<std::string>> rows;
  if (!havePeer("pdfimages", "poppler-utils")) return rows;
  PeerRun run = runPeer({"pdfimages", "-list", pdf.string()});
  EXPECT_EQ(run.status, 0) << run.out;
  std::istringstream lines(run.out);
  std::string line;
  // Drops the two heading lines, stopping early if the output is shorter.
  for (int heading = 0; heading < 2 && std::getline(lines, line); ++heading) {
  }
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> row{std::istream_iterator<std::string>(words), {}};
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

std::array<int, 3> pdfPixel(const std::filesystem::path& pdf, int page, int x, int y, int dpi) {
  if (!havePeer("pdftoppm", "poppler-utils")) return {-1, -1, -1};
  // The image goes beside the PDF; with -singlefile pdftoppm adds just ".ppm" to this prefix, no
  // page number.
  auto prefix = pdf.parent_path() / ("pixel-" + pdf.stem().string());
  std::string n = std::to_string(page);
  // x and y count pixels from the top left corner, so at 72 dpi one pixel is one point.
  PeerRun run = runPeer({"pdftoppm", "-r", std::to_string(dpi), "-f", n, "-l", n, "-x",
                         std::to_string(x), "-y", std::to_string(y), "-W", "1", "-H", "1",
                         "-singlefile", pdf.string(), prefix.string()});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "") << "poppler complained while painting " << pdf;
  std::string ppm = readBytes(prefix.string() + ".ppm");
  // "P6\n1 1\n255\n" and three bytes.
  if (ppm.size() < 3 || !ppm.starts_with("P6")) return {-1, -1, -1};
  // The image is a single pixel, so its red, green and blue are the file's last three bytes.
  std::string_view pixel(ppm.data() + ppm.size() - 3, 3);
  // Without the casts a signed char would turn 255 into -1, the value that marks a failure.
  return {static_cast<unsigned char>(pixel[0]), static_cast<unsigned char>(pixel[1]),
          static_cast<unsigned char>(pixel[2])};
}

// A file that cannot be opened reads as an empty string, which pdfPixel then reports as -1.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace folio::testing
