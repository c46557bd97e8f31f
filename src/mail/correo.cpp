#include "mail/correo.h"

#include <algorithm>
#include <optional>
#include <string>

#include "mail/mail_modes.h"
#include "mail/mail_settings.h"
#include "mail/stderr_line.h"
#include "platform/name_pattern.h"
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

struct SettingsFile {
  std::string path;
  MailSettings settings;
};

// The mode's settings; nullopt, said on stderr and in its stop box, when the file is missing.
std::optional<SettingsFile> readSettings(int nMode) {
  auto file = findSettingsFile(nMode);
  if (!file) {
    notSent(nMode, "no está en la carpeta actual");
    gui::ui().messageBox(gui::BoxKind::Stop, kTitle, missingFileText(nMode));
    return std::nullopt;
  }
  auto lines = AFILELOAD(*file);
  if (!lines) {
    notSent(nMode, platform::ansiToUtf8(lines.message()));
    gui::ui().messageBox(gui::BoxKind::Stop, kTitle, missingFileText(nMode));
    return std::nullopt;
  }
  return SettingsFile{*file, typeSettings(*lines)};
}

}  // namespace

bool CORREO(std::string_view cDocFile, const MailOptions& cOptions, int nMode) {
  const auto file = readSettings(nMode);
  if (!file) return false;
  const MailSettings& settings = file->settings;
  const auto attachments = attachmentList(settings.attachments, cDocFile);

  if (!cOptions.quiet) gui::ui().messageBox(gui::BoxKind::Information, kTitle, kSending);
  const Status sent = nMode == 1 ? sendSmtpMode(settings, attachments, file->path)
                                 : sendAutomationMode(settings, attachments);
  if (sent) {
    if (!cOptions.quiet) gui::ui().messageBox(gui::BoxKind::Information, kTitle, kSent);
    return true;
  }
  notSent(nMode, sent.message());
  if (!cOptions.quiet) gui::ui().messageBox(gui::BoxKind::Stop, kTitle, kNotSent);
  return false;
}

std::vector<bool> mailParts(const std::vector<PartMail>& parts, const MailOptions& cOptions,
                            int nMode) {
  if (parts.empty()) return {};
  const auto file = readSettings(nMode);
  if (!file) return std::vector<bool>(parts.size(), false);
  const MailSettings& settings = file->settings;
  std::vector<PartMessage> messages;
  for (const PartMail& part : parts)
    messages.push_back({part.address, platform::fillPattern(settings.subject, {{"key", part.key}}),
                        part.document});

  if (!cOptions.quiet) gui::ui().messageBox(gui::BoxKind::Information, kTitle, kSending);
  const std::vector<Status> results = nMode == 1 ? sendPartsSmtpMode(settings, messages, file->path)
                                                 : sendPartsAutomationMode(settings, messages);
  std::vector<bool> sent;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    sent.push_back(results[i].ok());
    if (!sent.back()) notSent(nMode, parts[i].document + ": " + results[i].message());
  }
  const bool all = std::find(sent.begin(), sent.end(), false) == sent.end();
  if (!cOptions.quiet)
    gui::ui().messageBox(all ? gui::BoxKind::Information : gui::BoxKind::Stop, kTitle,
                         all ? kSent : kNotSent);
  return sent;
}

}  // namespace folio::mail
