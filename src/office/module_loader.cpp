// The program's office lives in the office module, opened the first time a job asks for it:
// until then no run maps the UNO libraries, nor the dozen office libraries they load.
#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "office/module_objects.h"
#include "office/office.h"
#include "office/module_table.h"
#include "platform/own_files.h"
#include "platform/shared_library.h"

namespace folio::office {
namespace {

const OfficeModule* loaded = nullptr;       // once opened, for the rest of the run
std::optional<ModuleOffice> currentOffice;  // what programOffice() hands out

// The module's table, or nullptr with why in the dynamic loader's words. A module that could
// not be opened is tried again by the next job: the office may have been installed meanwhile.
const OfficeModule* officeModule(std::string& why) {
  if (loaded) return loaded;
  const std::string path = platform::ownFile(kOfficeModuleFile);
  if (path.empty()) {
    why = std::string(kOfficeModuleFile) + " not found: the program cannot tell where it lies";
    return nullptr;
  }
  void* library = platform::openSharedLibrary(path.c_str(), why);
  if (!library) return nullptr;
  void* entry = platform::sharedLibraryFunction(library, kOfficeModuleEntry, why);
  if (!entry) return nullptr;
  const OfficeModule* module = std::bit_cast<decltype(&folioprn_office_module)>(entry)();
  if (!module || !module->version || std::strcmp(module->version, kOfficeModuleVersion) != 0) {
    why = path + " belongs to another build of the program (interface " +
          (module && module->version ? module->version : "unknown") + ", this one needs " +
          kOfficeModuleVersion + ")";
    return nullptr;
  }
  loaded = module;
  return loaded;
}

}  // namespace

Office* programOffice(std::string& why) {
  const OfficeModule* module = officeModule(why);
  if (!module) return nullptr;
  Office* office = nullptr;
  try {
    office = module->programOffice(why);
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = kUnknownModuleFailure;
  }
  if (!office) {
    currentOffice.reset();
    return nullptr;
  }
  currentOffice.emplace(*office);
  return &*currentOffice;
}

void endProgramOffice() {
  currentOffice.reset();
  if (loaded) loaded->endProgramOffice();
}

}  // namespace folio::office
