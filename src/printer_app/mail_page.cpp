/*
 * Shows one printer's mail settings as an HTML form and stores what the form posts back.
 * addMailPage builds a PageContext for the printer and registers mailPage with a pointer to it. On
 * a request mailPage asks for authorization first, hands a POST to save, and then draws the form
 * from the settings read back from disk. GET and POST therefore share one rendering path, and
 * after a refused save the form shows the stored values again, not the ones typed.
 */
#include "printer_app/mail_page.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>

#include "printer_app/mail_setup.h"

namespace folio::printer_app {
namespace {

struct PageContext {
  pappl_printer_t* printer;
  std::string folder;
};

// Stored and typed text goes out through here, since papplClientHTMLPuts writes markup as it is:
// an unescaped quote in a subject would end the input's value attribute.
void escaped(pappl_client_t* client, const std::string& text) {
  papplClientHTMLEscape(client, text.c_str(), text.size());
}

// `name` becomes the field's name, its id and the label's target, so it has to match the key save
// asks for. The maxlength only guides the browser; saveMail checks the length again.
void textRow(pappl_client_t* client, const char* name, const char* label, const std::string& value,
             const char* type = "text") {
  papplClientHTMLPrintf(client, "<tr><th><label for=\"%s\">%s:</label></th><td>", name,
                        papplClientGetLocString(client, label));
  papplClientHTMLPrintf(client,
                        "<input type=\"%s\" name=\"%s\" id=\"%s\" maxlength=\"80\" value=\"", type,
                        name, name);
  escaped(client, value);
  papplClientHTMLPuts(client, "\"></td></tr>\n");
}

// cupsGetOption gives null for a field the form did not send, and a std::string cannot be built
// from null.
std::string formValue(int count, cups_option_t* form, const char* name) {
  const char* value = cupsGetOption(name, count, form);
  return value ? value : "";
}

// The form's values; a password left empty keeps the stored one.
const char* save(pappl_client_t* client, const PageContext& page, std::string& message) {
  // PAPPL allocates the form's values, and every branch below runs on to the one cupsFreeOptions
  // at the end; an early return would leak them.
  cups_option_t* form = nullptr;
  const int count = papplClientGetForm(client, &form);
  const char* status = nullptr;
  if (count == 0) {
    status = "Invalid form data.";
  } else if (!papplClientIsValidForm(client, count, form)) {
    // papplClientHTMLStartForm wrote a session token into the form; without a matching one nothing
    // is stored.
    status = "Invalid form submission.";
  } else {
    MailSetup setup;
    setup.server = formValue(count, form, "server");
    // An empty or non-numeric port becomes 0, which saveMail refuses as outside its range.
    setup.port = std::atoi(formValue(count, form, "port").c_str());
    // Browsers send a checkbox only when it is ticked, so its presence is the value.
    setup.secure = cupsGetOption("secure", count, form) != nullptr;
    setup.from = formValue(count, form, "from");
    setup.to = formValue(count, form, "to");
    setup.subject = formValue(count, form, "subject");
    setup.body = formValue(count, form, "body");
    setup.user = formValue(count, form, "user");
    setup.password = formValue(count, form, "password");
    if (auto saved = saveMail(page.folder, setup); !saved)
      message = saved.message();
    else
      status = "Changes saved.";
  }
  cupsFreeOptions(count, form);
  return status;
}

bool mailPage(pappl_client_t* client, void* data) {
  const auto& page = *static_cast<const PageContext*>(data);
  // On false PAPPL has already answered the client, with a login page or an error; returning true
  // says the request is dealt with.
  if (!papplClientHTMLAuthorize(client)) return true;
  const char* status = nullptr;
  std::string message;
  if (papplClientGetMethod(client) == HTTP_STATE_POST) status = save(client, page, message);

  papplClientHTMLPrinterHeader(client, page.printer, "Mail", 0, nullptr, nullptr);
  // At most one of the two is set: status is a fixed text looked up in the client's language,
  // message is saveMail's own wording, which can quote paths and so is escaped.
  if (status || !message.empty()) {
    papplClientHTMLPuts(client, "<div class=\"banner\">");
    if (status)
      papplClientHTMLPuts(client, papplClientGetLocString(client, status));
    else
      escaped(client, message);
    papplClientHTMLPuts(client, "</div>\n");
  }
  // Read after save, so that a successful change shows at once.
  const MailSetup setup = loadMail(page.folder);
  papplClientHTMLStartForm(client, papplClientGetURI(client), false);
  papplClientHTMLPuts(client, "<table class=\"form\"><tbody>\n");
  textRow(client, "server", "SMTP server", setup.server);
  textRow(client, "port", "Port", std::to_string(setup.port), "number");
  papplClientHTMLPrintf(
      client,
      "<tr><th><label for=\"secure\">%s:</label></th><td><input type=\"checkbox\" "
      "name=\"secure\" id=\"secure\"%s></td></tr>\n",
      papplClientGetLocString(client, "Secure connection"), setup.secure ? " checked" : "");
  textRow(client, "from", "From", setup.from);
  textRow(client, "to", "To", setup.to);
  textRow(client, "subject", "Subject", setup.subject);
  textRow(client, "body", "Message", setup.body);
  textRow(client, "user", "User name", setup.user);
  // Never the stored password, not even masked.
  textRow(client, "password", "Password (empty: unchanged)", "", "password");
  papplClientHTMLPrintf(client, "<tr><th></th><td><input type=\"submit\" value=\"%s\"></td></tr>\n",
                        papplClientGetLocString(client, "Save Changes"));
  papplClientHTMLPuts(client, "</tbody></table></form>\n");
  papplClientHTMLPrinterFooter(client);
  return true;
}

}  // namespace

void addMailPage(pappl_printer_t* printer, void* data) {
  const auto& stateFolder = *static_cast<const std::string*>(data);
  // One context per printer for the life of the program: PAPPL keeps the pointer, and a
  // deque never moves what it holds.
  static std::mutex mutex;
  static std::deque<PageContext> pages;
  PageContext* page;
  {
    std::lock_guard lock(mutex);
    // The lock covers only the insertion; the element's address stays good after it is released.
    page = &pages.emplace_back(
        PageContext{printer, mailFolder(stateFolder, papplPrinterGetID(printer))});
  }
  char path[1024];
  papplPrinterGetPath(printer, "mail", path, sizeof path);
  papplSystemAddResourceCallback(papplPrinterGetSystem(printer), path, "text/html", mailPage, page);
  papplPrinterAddLink(
      printer, "Mail", path,
      PAPPL_LOPTIONS_NAVIGATION | PAPPL_LOPTIONS_CONFIGURATION | PAPPL_LOPTIONS_HTTPS_REQUIRED);
}

}  // namespace folio::printer_app
