#pragma once
// A back-end of the tests' own: every hook call becomes one line of text, so a test can compare
// what the engine and the interpreter asked of a back-end with what it expected.
#include <memory>
#include <string>
#include <vector>

#include "engine/tprintbase.h"

namespace folio::testing {

class RecordingBackend : public engine::TPRINTBASE {
 public:
  std::vector<std::string> calls;

 protected:
  void InitX() override;
  void SelPrinterX(bool lSelect, bool lPreview, bool lLandscape, std::optional<int> nPaperSize,
                   const std::optional<std::string>& cPrinter, std::optional<int> nQuality,
                   std::optional<int> nBin) override;
  void BeginDocX() override;
  void EndDocX() override;
  void SetPreviewSizeX(double nScale) override;
  void NormalDosX() override;
  void CondenDosX() override;
  void BeginPageX() override;
  void EndPageX() override;
  void ReleaseX() override;
  void PrintDataX(double nRow, double nCol, const engine::Value& uData, const std::string& cFont,
                  double nSize, bool lBold, const engine::Colour& aColor, const std::string& cAlign,
                  double nLen, const std::string& cText, bool lItalic, double nAngle) override;
  void PrintImageX(double nRow, double nCol, double nToRow, double nToCol,
                   const std::string& cImage) override;
  void PrintLineX(double nRow, double nCol, double nToRow, double nToCol,
                  const engine::Colour& aColor, double nWidth) override;
  void PrintRectangleX(double nRow, double nCol, double nToRow, double nToCol,
                       const engine::Colour& aColor, double nWidth) override;
  void PrintBarcodeX(double nTop, double nLeft, double nBottom, double nRight,
                     const engine::Colour& aColor) override;
};

// Formats a number as the recording does: up to 6 decimals, trailing zeros dropped.
std::string num(double value);

}  // namespace folio::testing
