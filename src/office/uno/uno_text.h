#pragma once
// UTF-8 to and from the office's strings, and its exceptions to ours.
#include <com/sun/star/uno/Exception.hpp>
#include <rtl/ustring.hxx>
#include <string>
#include <utility>

#include "office/office.h"

namespace folio::office {

inline rtl::OUString toUno(const std::string& utf8) {
  return rtl::OUString::fromUtf8(rtl::OString(utf8.data(), static_cast<sal_Int32>(utf8.size())));
}

inline std::string fromUno(const rtl::OUString& text) {
  const rtl::OString utf8 = text.toUtf8();
  return std::string(utf8.getStr(), static_cast<std::size_t>(utf8.getLength()));
}

// Runs `call`, turning what the office throws into an OfficeError.
template <typename Call>
decltype(auto) guarded(Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const css::uno::Exception& e) {
    throw OfficeError(e.Message.isEmpty() ? "the office refused the call" : fromUno(e.Message));
  }
}

}  // namespace folio::office
