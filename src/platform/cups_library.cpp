#include "platform/cups_library.h"

namespace folio::platform {
namespace {

using F = CupsFunctions;
constexpr LibraryFunction<F> kCupsFunctions[] = {
    libraryFunction<&F::cupsAddOption>("cupsAddOption"),
    libraryFunction<&F::cupsCancelJob2>("cupsCancelJob2"),
    libraryFunction<&F::cupsCopyDestInfo>("cupsCopyDestInfo"),
    libraryFunction<&F::cupsCreateJob>("cupsCreateJob"),
    libraryFunction<&F::cupsFindDestDefault>("cupsFindDestDefault"),
    libraryFunction<&F::cupsFindDestSupported>("cupsFindDestSupported"),
    libraryFunction<&F::cupsFinishDocument>("cupsFinishDocument"),
    libraryFunction<&F::cupsFreeDestInfo>("cupsFreeDestInfo"),
    libraryFunction<&F::cupsFreeDests>("cupsFreeDests"),
    libraryFunction<&F::cupsFreeOptions>("cupsFreeOptions"),
    libraryFunction<&F::cupsGetDests2>("cupsGetDests2"),
    libraryFunction<&F::cupsGetNamedDest>("cupsGetNamedDest"),
    libraryFunction<&F::cupsGetOption>("cupsGetOption"),
    libraryFunction<&F::cupsLastError>("cupsLastError"),
    libraryFunction<&F::cupsLastErrorString>("cupsLastErrorString"),
    libraryFunction<&F::cupsServer>("cupsServer"),
    libraryFunction<&F::cupsStartDocument>("cupsStartDocument"),
    libraryFunction<&F::cupsWriteRequestData>("cupsWriteRequestData"),
    libraryFunction<&F::ippGetCount>("ippGetCount"),
    libraryFunction<&F::ippGetInteger>("ippGetInteger"),
    libraryFunction<&F::ippGetString>("ippGetString"),
    libraryFunction<&F::ippPort>("ippPort"),
};

}  // namespace

const SharedLibrary<CupsFunctions>& libcups() {
  static const SharedLibrary<CupsFunctions> library("libcups.so.2", kCupsFunctions);
  return library;
}

}  // namespace folio::platform
