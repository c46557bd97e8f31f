// A mail settings file, as read for sending: its 23 lines (in UTF-8 or Windows-1252), typed,
// and the attachment list of its line 9.
#include "fuzz_support.h"
#include "mail/mail_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  fuzz::Input input(data, size);
  auto lines = mail::AFILELOAD(fuzz::scratchFile("maildat1.txt", input.rest()));
  if (!lines) return 0;
  const mail::MailSettings settings = mail::typeSettings(*lines);
  mail::attachmentList(settings.attachments, "C:\\DOCS\\LIST.PDF");
  for (const std::string& line : *lines) mail::MP(line, mail::ValueLength::Whole);
  return 0;
}
