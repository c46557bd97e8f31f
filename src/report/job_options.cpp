/*
 * Turns the upper-cased option string into the values the rest of the run reads. parseJobOptions
 * keeps the string, chooses the output, then has one helper each fill the engine, stream and logo
 * options from the same text. The mail options come last because they copy two values out of the
 * finished setup.
 */
#include "report/job_options.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "report/options.h"
#include "report/paper_names.h"

namespace folio::report {
namespace {

SetupOptions setupOptions(std::string_view options) {
  SetupOptions setup;
  setup.select = hasOption(options, "/S");
  setup.preview = hasOption(options, "/PRE");
  setup.landscape = hasOption(options, "/APA");
  if (hasOption(options, "/PAPERSIZE"))
    setup.paperSize = paperSizeNumber(platform::upperAscii(textBetween(options, "{", "}")));
  if (hasOption(options, "/IMP")) {
    std::string printer = platform::upperAscii(textBetween(options, "IMP[", "]"));
    // A blank in a printer's name is written as "_": IMP[CAJA_2] selects "CAJA 2".
    std::replace(printer.begin(), printer.end(), '_', ' ');
    setup.printer = printer;
  }
  if (hasOption(options, "/BIN")) setup.bin = static_cast<int>(numberAfter(options, "/BIN", 3));
  setup.proportionalRows = hasOption(options, "/NOFIXED");
  setup.hideProgress = hasOption(options, "/NOVER");
  setup.noAnsi = hasOption(options, "/NOANSI");
  setup.timesNewRoman = hasOption(options, "/TNR");
  setup.arial = hasOption(options, "/ARIAL");
  return setup;
}

StreamOptions streamOptions(std::string_view options) {
  StreamOptions stream;
  if (hasOption(options, "/MAR")) stream.margin = numberAfter(options, "MAR", 2);
  if (hasOption(options, "/BCM")) stream.barcodeMargin = numberAfter(options, "BCM", 2);
  stream.drawBarcodes = hasOption(options, "/BAR");
  // /NOANSI is read twice, here and as setup.noAnsi: one stops the conversion of the stream, the
  // other informs the engine and the choice of font.
  stream.convert = !hasOption(options, "/NOANSI");
  return stream;
}

LogoOptions logoOptions(std::string_view options) {
  LogoOptions logo;
  logo.print = hasOption(options, "/GRA");
  logo.everyPage = hasOption(options, "MUL");
  auto marks = std::count(options.begin(), options.end(), '!');
  logo.oneMark = marks == 1;
  // Only exactly two marks name a definition; with none, one or three the default LOGO.DAT stays.
  // For "!MILOGO.DAT!" the marks are at 0 and 11, so 10 characters are taken from position 1.
  if (marks == 2) {
    size_t first = options.find('!');
    size_t second = options.find('!', first + 1);
    logo.definition = std::string(options.substr(first + 1, second - first - 1));
  }
  return logo;
}

}  // namespace

// An option read here has its row in option_table.cpp too, or its text is said to be unknown.
JobOptions parseJobOptions(std::string cprev) {
  JobOptions job;
  job.text = std::move(cprev);
  // A view into job.text, which must stay unchanged while the options are read.
  const std::string_view options = job.text;
  bool named = false;  // the first output the string names, in table order, is the job's
  for (const auto& output : engine::outputs()) {
    if (output.option.empty() || !hasOption(options, output.option)) continue;
    if (!named) job.output = &output;
    named = true;
    // Set by any mailed output the string names, even when an earlier row of the table became the
    // job's output.
    if (output.document == engine::Document::Mailed) job.mail.mailedOutput = true;
  }
  job.spooler = hasOption(options, "/SPOOL");
  job.deleteReport = hasOption(options, "/DEL");
  job.visibleWindow = hasOption(options, "/V");
  job.setup = setupOptions(options);
  job.stream = streamOptions(options);
  job.logo = logoOptions(options);
  job.mail.email = hasOption(options, "/EMAIL");
  // "/EMAIL1" contains "/EMAIL", so smtp never comes without email.
  job.mail.smtp = hasOption(options, "/EMAIL1");
  // Taken as written: the spooler's suppression of the preview is applied later, in jobSetup, and
  // does not reach this copy.
  job.mail.preview = job.setup.preview;
  job.mail.quiet = job.setup.hideProgress;
  return job;
}

}  // namespace folio::report
