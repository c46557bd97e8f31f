/*
 * Reads the report once through the stream with an engine that gathers text and draws nothing,
 * then turns what it finds into the parts to print. planBurst drives it: at each page break, and
 * once more after the stream ends, the page's text is taken and matched, giving one PageFacts per
 * page; partsOf groups the pages and nameParts names the groups. compilePatterns has to run
 * before, as planning takes its patterns ready made. Patterns are matched against UTF-8, while
 * failure messages are put together in ANSI.
 */
#include "report/burst_plan.h"

#include <sys/stat.h>

#include <set>

#include "engine/parsename.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/name_pattern.h"
#include "report/report_file.h"

namespace folio::report {
namespace {

// The engine of the planning pass: it keeps each page's text as the report shows it, in UTF-8,
// and draws nothing. Barcodes are bars, not text.
class PageText final : public engine::TPRINTBASE {
 public:
  // With `converted` the text arrives in ANSI; without it, it is still in the OEM code page `page`
  // and PrintDataX converts it first.
  PageText(bool converted, platform::OemCodePage page) : converted_(converted), page_(page) {}

  // Hands over the page and leaves the buffer empty, so that no text runs on into the next page.
  std::string take() { return std::exchange(text_, std::string()); }
  bool showsBarcodeFont(std::string_view) override { return false; }

 protected:
  // Each call becomes a line of its own, in printing order, so a pattern meets a newline between
  // two pieces even where they stand side by side on paper.
  void PrintDataX(double, double, const engine::Value&, const std::string&, double, bool,
                  const engine::Colour&, const std::string&, double, const std::string& cText, bool,
                  double) override {
    if (!text_.empty()) text_ += '\n';
    text_ += platform::ansiToUtf8(converted_ ? cText : platform::oemToAnsi(cText, page_));
  }

 private:
  bool converted_;
  platform::OemCodePage page_;
  std::string text_;
};

std::string shown(std::string_view utf8) { return platform::utf8ToAnsi(utf8); }

// `why` is added as it comes, after the conversion, so it must not be UTF-8.
Failure lineFailure(const BurstSettings& settings, int line, std::string_view what,
                    const std::string& why) {
  return fail(
      shown(settings.file + ", l\u00ednea " + std::to_string(line) + ": " + std::string(what)) +
      why);
}

// Each page's facts, matched as the page ends; the first expression that gives up ends the
// matching, and the plan fails with it.
class Planner {
 public:
  Planner(const BurstSettings& settings, const BurstPatterns& patterns)
      : settings_(settings), patterns_(patterns) {}

  // The page number is the count of pages kept plus one, so this must be called once per page, in
  // order, for pages without text too.
  void endPage(const std::string& text) {
    if (failure_) return;
    const int page = static_cast<int>(pages_.size()) + 1;
    PageFacts facts;
    facts.key = find(patterns_.key, text, settings_.keyLine, "key=", page);
    // A group that matched nothing counts as no key: under split=key the page stays with the part
    // before it.
    if (facts.key && facts.key->empty()) facts.key.reset();
    facts.address = find(patterns_.address, text, settings_.addressLine, "address=", page);
    pages_.push_back(std::move(facts));
  }

  const std::optional<Failure>& failure() const { return failure_; }
  const std::vector<PageFacts>& pages() const { return pages_; }

 private:
  // Nullopt covers no pattern, no match and an expression that gave up; failure_ alone tells the
  // last apart. Testing it first also keeps address= from running on a page where key= has just
  // given up.
  std::optional<std::string> find(const std::optional<platform::TextPattern>& pattern,
                                  const std::string& text, int line, std::string_view what,
                                  int page) {
    if (!pattern || failure_) return std::nullopt;
    auto found = pattern->find(text);
    if (found) return *found;
    failure_ = lineFailure(
        settings_, line,
        std::string(what) + " se rindi\u00f3 en la p\u00e1gina " + std::to_string(page) + ": ",
        found.message());
    return std::nullopt;
  }

  const BurstSettings& settings_;
  const BurstPatterns& patterns_;
  std::vector<PageFacts> pages_;
  std::optional<Failure> failure_;
};

// Keeps the last separator, so a name can be added straight after it; without a separator the
// result is empty.
std::string folderOf(const std::string& docName) {
  const std::size_t at = docName.find_last_of("/\\");
  return at == std::string::npos ? std::string() : docName.substr(0, at + 1);
}

// "C:\x\may.prn" gives "may". A name whose only full stop comes first, like ".prn", is kept whole.
std::string stemOf(std::string_view reportName) {
  const std::size_t slash = reportName.find_last_of("/\\");
  if (slash != std::string_view::npos) reportName.remove_prefix(slash + 1);
  const std::size_t dot = reportName.rfind('.');
  return std::string(reportName.substr(0, dot == 0 ? reportName.size() : dot));
}

// lstat does not follow links, so a symbolic link that leads nowhere still counts as a name in
// use.
bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

// With split=key, pages with keys A, none, A, B give the parts 1-3 and 4-4. Only the part just
// before is compared, so A, B, A gives three parts, two of them with key A.
std::vector<BurstPart> partsOf(const std::vector<PageFacts>& pages, Split split) {
  std::vector<BurstPart> parts;
  std::string leadingAddress;  // found on pages before the first key: the first part's
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PageFacts& facts = pages[i];
    const int page = static_cast<int>(i) + 1;
    const bool starts =
        split == Split::Page || (facts.key && (parts.empty() || *facts.key != parts.back().key));
    if (starts) {
      BurstPart part;
      // Pages before the first key fall to the first part: with none, none, A it runs from page 1
      // to 3.
      part.firstPage = parts.empty() ? 1 : page;
      part.lastPage = page;
      part.key = facts.key.value_or("");
      part.address = parts.empty() ? leadingAddress : "";
      parts.push_back(std::move(part));
    } else if (!parts.empty()) {
      parts.back().lastPage = page;
    }
    // The first address that is not empty wins within a part. Until a part exists it waits in
    // leadingAddress, which the first part then takes over ahead of any address on its own first
    // page.
    std::string& address = parts.empty() ? leadingAddress : parts.back().address;
    if (facts.address && address.empty()) address = *facts.address;
  }
  // Even an empty page list gives one part, pages 1 to 1, so the result can be relied on to have a
  // front().
  if (parts.empty()) {  // no page has a key: the report is one part
    BurstPart whole;
    whole.lastPage = static_cast<int>(std::max<std::size_t>(pages.size(), 1));
    whole.address = leadingAddress;
    parts.push_back(std::move(whole));
  }
  return parts;
}

void nameParts(std::vector<BurstPart>& parts, const std::string& pattern,
               const PartNaming& naming) {
  // The folder is looked for in any letter case once; the parts' names are the run's own.
  const std::string any =
      platform::resolvePath(engine::PARSENAME(folderOf(naming.wholeDocument) + "x", "x"));
  // The "x" only completes a path to resolve and is cut off here. Without a slash, npos + 1 is 0
  // and the folder is empty.
  const std::string folder = any.substr(0, any.rfind('/') + 1);
  const std::string report = platform::safeDocumentComponent(stemOf(naming.reportName), "informe");
  std::set<std::string> taken;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    BurstPart& part = parts[i];
    const std::string number = std::to_string(i + 1);
    part.docName =
        folder +
        platform::fillPattern(
            pattern, {{"key", platform::safeDocumentComponent(part.key, "sin_clave_" + number)},
                      {"n", number},
                      {"report", report}});
    const std::string base = platform::hostPath(engine::PARSENAME(part.docName, naming.extension));
    std::string name = base;
    // Nothing is on disk yet while planning, so `taken` is what keeps two parts with the same key
    // apart. Each try numbers `base` again, not the last try, so the suffixes do not pile up.
    for (unsigned n = 2; taken.contains(name) || exists(name); ++n)
      name = platform::numberedName(base, n);
    taken.insert(name);
    part.document = std::move(name);
  }
}

Result<BurstPatterns> compilePatterns(const BurstSettings& settings) {
  BurstPatterns patterns;
  // Holds references to the settings' text and to the members of `patterns`, so filling `into`
  // fills the result itself.
  struct Expression {
    const std::string& text;
    int line;
    std::string_view what;
    std::optional<platform::TextPattern>& into;
  };
  for (const Expression& e :
       {Expression{settings.key, settings.keyLine, "key=", patterns.key},
        Expression{settings.address, settings.addressLine, "address=", patterns.address}}) {
    // An empty expression leaves its pattern unset, and Planner::find takes that as nothing found.
    if (e.text.empty()) continue;
    auto compiled = platform::TextPattern::compile(e.text);
    if (!compiled)
      return lineFailure(
          settings, e.line,
          std::string(e.what) + " no es una expresi\u00f3n v\u00e1lida: ", compiled.message());
    e.into.emplace(std::move(*compiled));
  }
  return patterns;
}

Result<std::optional<std::vector<BurstPart>>> planBurst(const std::string& reportPath,
                                                        const StreamSettings& stream,
                                                        const BurstSettings& settings,
                                                        const BurstPatterns& patterns,
                                                        const PartNaming& naming) {
  ReportFile file(reportPath);
  PageText text(stream.convert, stream.codePage);
  Planner planner(settings, patterns);
  StreamSettings reading = stream;
  reading.afterPageBreak = nullptr;
  // The same engine is given back, so the whole report runs through one PageText.
  reading.breakPage = [&](engine::TPRINTBASE& engine) -> engine::TPRINTBASE& {
    planner.endPage(text.take());
    return engine;
  };
  if (runStream(file, text, reading) == StreamEnd::Released)
    return std::optional<std::vector<BurstPart>>();
  // No break follows the last page, so it is closed here; a report without breaks counts as one
  // page.
  planner.endPage(text.take());
  if (planner.failure()) return *planner.failure();
  std::vector<BurstPart> parts = partsOf(planner.pages(), settings.split);
  nameParts(parts, settings.name, naming);
  return std::optional<std::vector<BurstPart>>(std::move(parts));
}

// A single page shows as "3", a range as "3-5". The line carries no newline.
std::string planLine(const BurstPart& part) {
  std::string pages = std::to_string(part.firstPage);
  if (part.lastPage != part.firstPage) pages += "-" + std::to_string(part.lastPage);
  return pages + "\t" + (part.key.empty() ? "-" : part.key) + "\t" + part.document + "\t" +
         (part.address.empty() ? "-" : part.address);
}

}  // namespace folio::report
