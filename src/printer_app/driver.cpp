/*
 * Describes the printers to PAPPL and supplies the callbacks it uses for them. The kDrivers table
 * feeds both the list PAPPL shows and driverCallback(), which looks up a driver by name and fills
 * in its capabilities, callbacks and vendor attributes. Print files go through printFile() to
 * printJob(), while raster jobs are refused. The registered device accepts and discards whatever
 * is written to it. The device scheme has to be registered before a printer using kDeviceUri can
 * open its device.
 */
#include "printer_app/driver.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "printer_app/job_run.h"
#include "printer_app/setup.h"

namespace folio::printer_app {
namespace {

// `name` is the key findDriver() matches, and `description` also becomes the make and model.
// `options` and `destination` are the first values of the matching vendor attributes, which a
// printer's settings can later replace.
struct DriverSetup {
  const char* name;
  const char* description;
  const char* options;
  const char* destination;
};
// The PAPPL table and driverCount() both take their size from this array, so a new row needs just
// the array size changed with it.
constexpr std::array<DriverSetup, 6> kDrivers = {{
    {"folioprn-pdf", "Folioprn PDF documents in a folder", "/LOOK8", "folder"},
    {"folioprn-rtf", "Folioprn RTF documents in a folder", "/LOOK5", "folder"},
    {"folioprn-csv", "Folioprn CSV documents in a folder", "/LOOK6", "folder"},
    {"folioprn-xlsx", "Folioprn xlsx workbooks in a folder", "/LOOK4", "folder"},
    {"folioprn-printer", "Folioprn pages on a CUPS printer", "", "queue"},
    {"folioprn-raw", "Folioprn raw report to a CUPS printer", "/LOOKA", "queue"},
}};

pappl_pr_driver_t* table() {
  // Built once on first use and kept for the life of the program, so the pointer handed to PAPPL
  // stays valid. The two null fields are the device ID and the extension, which these drivers do
  // not use.
  static std::array<pappl_pr_driver_t, kDrivers.size()> entries = [] {
    std::array<pappl_pr_driver_t, kDrivers.size()> out{};
    for (size_t i = 0; i < kDrivers.size(); ++i)
      out[i] = {kDrivers[i].name, kDrivers[i].description, nullptr, nullptr};
    return out;
  }();
  return entries.data();
}

// A null or unknown name gives null, which driverCallback() turns into a refusal.
const DriverSetup* findDriver(const char* name) {
  for (const DriverSetup& driver : kDrivers)
    if (name && std::strcmp(driver.name, name) == 0) return &driver;
  return nullptr;
}

// Raster pages (PWG, Apple, or the images PAPPL turns into them) are not DOS reports: the job
// ends with a message that says what to send instead.
bool refuseRaster(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
  // The message and reason are set before returning false, so the user sees why the job failed.
  // The same function serves as the start and end callback of a raster job.
  papplJobSetMessage(job,
                     "Folioprn no imprime p\u00e1ginas en im\u00e1genes: env\u00ede el informe "
                     "como application/octet-stream o text/plain, o un PDF");
  papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_UNPRINTABLE_ERROR, PAPPL_JREASON_NONE);
  return false;
}
// These complete the set of raster callbacks and fail like refuseRaster(), so no path through
// raster printing reports success.
bool rasterPage(pappl_job_t*, pappl_pr_options_t*, pappl_device_t*, unsigned) { return false; }
bool rasterLine(pappl_job_t*, pappl_pr_options_t*, pappl_device_t*, unsigned,
                const unsigned char*) {
  return false;
}

// A printer that is a folder has no light or bell: "display" writes the message to the log.
void identify(pappl_printer_t* printer, pappl_identify_actions_t, const char* message) {
  // The message may be null, which must not reach %s.
  papplLogPrinter(printer, PAPPL_LOGLEVEL_INFO, "Identify-Printer: %s", message ? message : "");
}

// Both the options and the device are unused by the job: printJob() reads the printer's own vendor
// defaults instead.
bool printFile(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
  return printJob(job, device, nullptr);
}

// Writes each vendor option's "-default" attribute, and "-supported" where the values are a fixed
// set. At each job, vendorDefaults() in job_run.cpp looks the options up under the same names plus
// "-default", so the two sides must agree. It tells numbers from text by the value tag, which is
// why the width is added as an integer.
void addVendorAttributes(const DriverSetup& driver, ipp_t* attrs) {
  ippAddIntegers(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER,
                 (std::string(kWidth) + "-supported").c_str(), kWidths.size(), kWidths.data());
  ippAddInteger(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, (std::string(kWidth) + "-default").c_str(),
                80);
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_TEXT, (std::string(kOptions) + "-default").c_str(),
               nullptr, driver.options);
  std::array<const char*, kDestinations.size()> destinations{};
  // data() is passed on as a C string, so each entry of kDestinations must be null-terminated.
  for (size_t i = 0; i < kDestinations.size(); ++i) destinations[i] = kDestinations[i].data();
  ippAddStrings(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD,
                (std::string(kDestination) + "-supported").c_str(), destinations.size(), nullptr,
                destinations.data());
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD,
               (std::string(kDestination) + "-default").c_str(), nullptr, driver.destination);
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_TEXT, (std::string(kFolder) + "-default").c_str(),
               nullptr, "");
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_TEXT, (std::string(kQueue) + "-default").c_str(),
               nullptr, "");
}

// What IPP Everywhere asks every printer to say, and this one can say truly: it takes no
// preferred attributes and renders nothing, so "auto" is its one intent.
void addEverywhereAttributes(ipp_t* attrs) {
  ippAddBoolean(attrs, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-default", nullptr,
               "auto");
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-supported", nullptr,
               "auto");
}

// The counts must match the array entries filled in here. Sizes and margins are in hundredths of a
// millimetre: 21000 by 29700 is 210 by 297 mm, and 423 is 4.23 mm, a sixth of an inch.
void setMedia(pappl_pr_driver_data_t* data) {
  data->num_media = 2;
  data->media[0] = "iso_a4_210x297mm";
  data->media[1] = "na_letter_8.5x11in";
  data->num_source = 1;
  data->source[0] = "auto";
  data->num_type = 1;
  data->type[0] = "stationery";
  pappl_media_col_t a4 = {};
  // The size name, source and type repeat entries of the lists above, so the default and loaded
  // media are ones the printer also says it supports.
  std::strcpy(a4.size_name, "iso_a4_210x297mm");
  a4.size_width = 21000;
  a4.size_length = 29700;
  a4.left_margin = a4.right_margin = a4.top_margin = a4.bottom_margin = 423;
  std::strcpy(a4.source, "auto");
  std::strcpy(a4.type, "stationery");
  data->media_default = a4;
  data->media_ready[0] = a4;
  data->left_right = 423;
  data->bottom_top = 423;
}

// The device of every printer: jobs never write to it, and opening it cannot fail.
bool listDevices(pappl_device_cb_t cb, void* data, pappl_deverror_cb_t, void*) {
  // Reports a single device and returns the callback's answer, by which PAPPL learns whether to
  // stop listing.
  return cb("Folioprn documents and CUPS printers", kDeviceUri, "MFG:Folioprn;MDL:DOS;", data);
}
bool openDevice(pappl_device_t*, const char*, const char*) { return true; }
void closeDevice(pappl_device_t*) {}
// Claims that all the bytes were written, so a caller sees neither an error nor a short write.
ssize_t writeDevice(pappl_device_t*, const void*, size_t bytes) {
  return static_cast<ssize_t>(bytes);
}

}  // namespace

pappl_pr_driver_t* drivers() { return table(); }
int driverCount() { return static_cast<int>(kDrivers.size()); }

// Fills in `data` and creates the attributes for one driver. An unknown driver returns false
// before anything is changed, so `attrs` is set just on success, and the new ipp_t is then PAPPL's
// to keep.
bool driverCallback(pappl_system_t*, const char* driverName, const char*, const char*,
                    pappl_pr_driver_data_t* data, ipp_t** attrs, void*) {
  const DriverSetup* driver = findDriver(driverName);
  if (!driver) return false;
  std::snprintf(data->make_and_model, sizeof data->make_and_model, "%s", driver->description);
  data->format = "application/octet-stream";
  // Files in the format named above go to printFile() as they came, without being rendered.
  data->printfile_cb = printFile;
  data->rstartjob_cb = refuseRaster;
  data->rendjob_cb = refuseRaster;
  data->rstartpage_cb = rasterPage;
  data->rendpage_cb = rasterPage;
  data->rwriteline_cb = rasterLine;
  data->identify_cb = identify;
  data->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  data->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  data->ppm = 60;
  data->kind = PAPPL_KIND_DOCUMENT;
  data->color_supported = PAPPL_COLOR_MODE_MONOCHROME;
  data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
  // Raster types are declared even though refuseRaster() turns such jobs away; a client that sends
  // raster gets its message.
  data->raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1 | PAPPL_PWG_RASTER_TYPE_SGRAY_8;
  data->num_resolution = 1;
  // One resolution is declared, so the default must equal entry 0.
  data->x_resolution[0] = data->y_resolution[0] = 300;
  data->x_default = data->y_default = 300;
  data->sides_supported = PAPPL_SIDES_ONE_SIDED;
  data->sides_default = PAPPL_SIDES_ONE_SIDED;
  data->quality_default = IPP_QUALITY_NORMAL;
  data->orient_default = IPP_ORIENT_PORTRAIT;
  setMedia(data);
  data->num_vendor = static_cast<int>(kVendorNames.size());
  // `vendor` holds pointers, not copies: the names must be null-terminated and outlive the
  // printer. PAPPL matches these names to the "-default" and "-supported" attributes added below.
  for (size_t i = 0; i < kVendorNames.size(); ++i) data->vendor[i] = kVendorNames[i].data();
  *attrs = ippNew();
  addVendorAttributes(*driver, *attrs);
  addEverywhereAttributes(*attrs);
  return true;
}

// The scheme must match the start of kDeviceUri, the address listDevices() reports. The null slots
// are the read, status and device ID callbacks, as the device has nothing to send back.
void addDeviceScheme() {
  papplDeviceAddScheme("folioprn", PAPPL_DEVTYPE_CUSTOM_LOCAL, listDevices, openDevice, closeDevice,
                       nullptr, writeDevice, nullptr, nullptr);
}

}  // namespace folio::printer_app
