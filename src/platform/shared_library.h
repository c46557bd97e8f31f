#pragma once
// Libraries that only some jobs need (CUPS, mail, TIFF, workbooks), opened by their soname the
// first time a job does, so that every other run starts without loading them and all that they
// load in turn. A library's functions are declared as a struct of typed pointers and looked up
// by the names of a table, one row per function. Both come from one list that names each
// function once, so that a pointer and the name looked up for it cannot disagree:
//
//   #define FOLIOPRN_CUPS_FUNCTIONS(X) X(cupsGetDests2) X(cupsFreeDests)
//   struct CupsFunctions {
//     FOLIOPRN_CUPS_FUNCTIONS(FOLIOPRN_LIBRARY_POINTER)
//   };
//
//   using F = CupsFunctions;  // the struct FOLIOPRN_LIBRARY_ROW fills
//   constexpr LibraryFunction<F> kCupsFunctions[] = {
//       FOLIOPRN_CUPS_FUNCTIONS(FOLIOPRN_LIBRARY_ROW)};
//   const SharedLibrary<CupsFunctions>& libcups() {
//     static const SharedLibrary<CupsFunctions> library("libcups.so.2", kCupsFunctions);
//     return library;
//   }
//
// Once loaded, every pointer of the struct is checked to be set: a table that leaves one out
// is a library that cannot be used, said as such, never a null pointer called later.
//
// A library is opened RTLD_NOW | RTLD_LOCAL and never closed: the pointers taken from it stay
// valid to the end of the process. A copy the process has loaded already (a test that linked
// it) is the one used.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <optional>
#include <string>

// The pointer and the row of one function of a list (see above).
#define FOLIOPRN_LIBRARY_POINTER(name) decltype(&::name) name;
#define FOLIOPRN_LIBRARY_ROW(name) ::folio::platform::libraryFunction<&F::name>(#name),

namespace folio::platform {

// The library's handle, or nullptr with `problem` set to the dynamic loader's words.
void* openSharedLibrary(const char* soname, std::string& problem);

// The address of the function `name` in `library`, or nullptr with `problem` set likewise.
void* sharedLibraryFunction(void* library, const char* name, std::string& problem);

// One row of a function table: the name looked up, and how its address is kept in `Api`.
template <class Api>
struct LibraryFunction {
  const char* name;
  void (*keep)(Api& functions, void* address);
};

namespace detail {
template <class>
struct MemberOf;
template <class Class, class Type>
struct MemberOf<Type Class::*> {
  using Struct = Class;
  using Pointer = Type;
};
}  // namespace detail

// The row of the function `name`, kept in the pointer `member`.
template <auto member>
constexpr auto libraryFunction(const char* name) {
  using Of = detail::MemberOf<decltype(member)>;
  return LibraryFunction<typename Of::Struct>{
      name, [](typename Of::Struct& functions, void* address) {
        functions.*member = std::bit_cast<typename Of::Pointer>(address);
      }};
}

// A library's functions: all of the table's, or none and the reason.
template <class Api>
class SharedLibrary {
 public:
  template <std::size_t N>
  SharedLibrary(const char* soname, const LibraryFunction<Api> (&table)[N]) {
    static_assert(sizeof(Api) == N * sizeof(void (*)()), "one row for each pointer of the struct");
    void* library = openSharedLibrary(soname, problem_);
    if (!library) return;
    Api functions{};
    for (const LibraryFunction<Api>& row : table) {
      void* address = sharedLibraryFunction(library, row.name, problem_);
      if (!address) return;
      row.keep(functions, address);
    }
    // Two rows that fill one pointer leave another unset.
    const auto pointers = std::bit_cast<std::array<void (*)(), N>>(functions);
    if (const auto unset = std::find(pointers.begin(), pointers.end(), nullptr);
        unset != pointers.end()) {
      problem_ = std::string(soname) + ": the function table leaves pointer " +
                 std::to_string(unset - pointers.begin() + 1) + " of " + std::to_string(N) +
                 " unset";
      return;
    }
    functions_ = functions;
  }

  explicit operator bool() const { return functions_.has_value(); }
  // The functions, or nullptr when the library cannot be used.
  const Api* functions() const { return functions_ ? &*functions_ : nullptr; }
  // Only once the library is known to be there.
  const Api* operator->() const { return &*functions_; }
  // Why the library cannot be used, in the dynamic loader's words, which name the library or
  // the function missing (UTF-8); empty when it can.
  const std::string& problem() const { return problem_; }

 private:
  std::optional<Api> functions_;
  std::string problem_;
};

}  // namespace folio::platform
