// The program's office lives in the office module, opened the first time a job asks for it:
// until then no run maps the UNO libraries, nor the dozen office libraries they load.
#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "office/module_objects.h"
#include "office/module_table.h"
#include "office/office.h"
#include "platform/own_files.h"
#include "platform/shared_library.h"

namespace folio::office {
namespace {

const OfficeModule* loaded = nullptr;       // once opened, for the rest of the run
std::optional<ModuleOffice> currentOffice;  // what programOffice() hands out

// The module's table, or why not in the dynamic loader's words. A module that could not be
// opened is tried again by the next job: the office may have been installed meanwhile.
Result<const OfficeModule*> officeModule() {
  if (loaded) return loaded;
  const std::string path = platform::ownFile(kOfficeModuleFile);
  if (path.empty())
    return fail(std::string(kOfficeModuleFile) +
                " not found: the program cannot tell where it lies");
  std::string why;
  void* library = platform::openSharedLibrary(path.c_str(), why);
  if (!library) return fail(why);
  void* entry = platform::sharedLibraryFunction(library, kOfficeModuleEntry, why);
  if (!entry) return fail(why);
  const OfficeModule* module = std::bit_cast<decltype(&folioprn_office_module)>(entry)();
  if (!module || !module->version || std::strcmp(module->version, kOfficeModuleVersion) != 0)
    return fail(path + " belongs to another build of the program (interface " +
                (module && module->version ? module->version : "unknown") + ", this one needs " +
                kOfficeModuleVersion + ")");
  loaded = module;
  return loaded;
}

// The module's office, its exceptions turned into the failure they stand for.
Result<Office*> moduleOffice(const OfficeModule& module) {
  try {
    return module.programOffice();
  } catch (const std::exception& e) {
    return fail(e.what());
  } catch (...) {
    return fail(kUnknownModuleFailure);
  }
}

}  // namespace

Result<Office*> programOffice() {
  auto module = officeModule();
  if (!module) return module.failure();
  auto office = moduleOffice(**module);
  if (!office) {
    currentOffice.reset();
    return office.failure();
  }
  currentOffice.emplace(**office);
  return &*currentOffice;
}

void endProgramOffice() {
  currentOffice.reset();
  if (loaded) loaded->endProgramOffice();
}

}  // namespace folio::office
