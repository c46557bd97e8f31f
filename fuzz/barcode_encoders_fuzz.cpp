// Every barcode encoder, for bars and for fonts, on any text.
#include "barcode/font_encoders.h"
#include "barcode/symbology.h"
#include "fuzz_support.h"

// The first byte picks the options and the rest is the text handed to the encoders in turn;
// results are dropped, so what a run can show is a crash or a hang.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio::barcode;
  folio::fuzz::Input input(data, size);
  const unsigned char pick = input.take();
  const std::string_view text = input.rest();
  const Check check = pick & 1 ? Check::With : Check::Without;
  // A one-letter string: 3 gives "a", 6 gives "D", which is no A, B or C.
  const char set[] = {static_cast<char>("ABCabcD"[pick % 7]), 0};
  CODE128(text, set);
  CODE3_9(text, check);
  CODABAR(text);
  EAN13(text);
  EAN13_CHECK(text);
  EAN13BL(pick);
  // With bit 1 clear the raw byte goes in, so 0 or 253 is tried as well as 11.
  UPC(text, pick & 2 ? 11 : pick);
  UPC_CHECK(text, pick & 2 ? 11 : 7);
  SUP5(text);
  INT25(text, check);
  MAT25(text, check);
  IND25(text, check);
  STRTO39(text);
  STRTO128A(text);
  STRTO128B(text);
  STRTO128C(text);
  code128CDigits(text);
  STRTOEAN13(text, pick & 4);
  STRTOEAN8(text, pick & 4);
  STRTOI2OF5(text);
  return 0;
}
