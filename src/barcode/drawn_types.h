#pragma once
// The type names of drawn barcodes and the symbology each selects. A type name selects the
// first entry it begins with, case-sensitively, so "EAN13X" is an EAN-13 while "ean13" and
// "CODE128" alone select nothing.
#include <array>
#include <string_view>

namespace folio::barcode {

enum class Symbology {
  Code128,
  Code39,
  Ean8,
  Ean13,
  Interleaved25,
  UpcA,
  Ean5,
  Codabar,
  Industrial25,
  Matrix25
};

struct DrawnType {
  std::string_view name;
  Symbology symbology;
  std::string_view code128Set;  // the start set of Code 128; empty for the others
};

inline constexpr std::array<DrawnType, 12> kDrawnTypes{{
    {"CODE128A", Symbology::Code128, "A"},
    {"CODE128B", Symbology::Code128, "B"},
    {"CODE128C", Symbology::Code128, "C"},
    {"CODE39", Symbology::Code39, ""},
    {"EAN8", Symbology::Ean8, ""},
    {"EAN13", Symbology::Ean13, ""},
    {"INTER25", Symbology::Interleaved25, ""},
    {"UPCA", Symbology::UpcA, ""},
    {"SUP5", Symbology::Ean5, ""},
    {"CODABAR", Symbology::Codabar, ""},
    {"IND25", Symbology::Industrial25, ""},
    {"MAT25", Symbology::Matrix25, ""},
}};

// The entry `typeName` begins with, or nullptr.
constexpr const DrawnType* findDrawnType(std::string_view typeName) {
  for (const DrawnType& type : kDrawnTypes)
    if (typeName.starts_with(type.name)) return &type;
  return nullptr;
}

}  // namespace folio::barcode
