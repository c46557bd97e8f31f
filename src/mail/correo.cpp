/*
 * Takes one document from the settings file to a sent mail and reports the outcome. CORREO finds
 * the file of the mode, loads its lines, types them, works out the attachments and calls the
 * sender of the mode, each step feeding the next. Every failure leaves through notSent, which
 * writes to stderr without asking the quiet option; the boxes around the sending do ask it.
 */
#include "mail/correo.h"

#include <string>

#include "mail/mail_modes.h"
#include "mail/mail_settings.h"
#include "mail/stderr_line.h"
#include "ui/ui.h"

namespace folio::mail {
namespace {

constexpr std::string_view kTitle = "Information";
// The boxes around the sending end their texts in two blanks.
constexpr std::string_view kSending = "Sending mail... please wait...  ";
constexpr std::string_view kSent = "An email was sent...  ";
constexpr std::string_view kNotSent =
    "Cannot contact the mail server, please verify parameter or the connection...  ";

std::string missingFileText(int nMode) {
  return nMode == 1 ? " (Maildat1.txt) Mail data file not found"
                    : " (Maildat2.txt) Mail data file not found";
}

void notSent(int nMode, std::string_view why) {
  stderrLine("correo no enviado (" + settingsFileName(nMode) + "): " + std::string(why));
}

}  // namespace

bool CORREO(std::string_view cDocFile, const MailOptions& cOptions, int nMode) {
  auto file = findSettingsFile(nMode);
  if (!file) {
    notSent(nMode, "no está en la carpeta actual");
    gui::ui().messageBox(gui::BoxKind::Stop, kTitle, missingFileText(nMode));
    return false;
  }
  auto lines = AFILELOAD(*file);
  // A file that was found but could not be loaded shows the same box as a missing one. Only the
  // stderr line carries the actual reason, converted because the rest of that line is UTF-8.
  if (!lines) {
    notSent(nMode, platform::ansiToUtf8(lines.message()));
    gui::ui().messageBox(gui::BoxKind::Stop, kTitle, missingFileText(nMode));
    return false;
  }
  const MailSettings settings = typeSettings(*lines);
  const auto attachments = attachmentList(settings.attachments, cDocFile);

  if (!cOptions.quiet) gui::ui().messageBox(gui::BoxKind::Information, kTitle, kSending);
  const Status sent = nMode == 1 ? sendSmtpMode(settings, attachments, *file)
                                 : sendAutomationMode(settings, attachments);
  if (sent) {
    if (!cOptions.quiet) gui::ui().messageBox(gui::BoxKind::Information, kTitle, kSent);
    return true;
  }
  notSent(nMode, sent.message());
  if (!cOptions.quiet) gui::ui().messageBox(gui::BoxKind::Stop, kTitle, kNotSent);
  return false;
}

}  // namespace folio::mail
