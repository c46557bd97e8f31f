/*
 * Recognises jobs that are some other kind of document by comparing prefixes. The job's own bytes
 * are tested before its declared type, so a PDF labelled text/plain is still caught.
 */
#include "cups/job_content.h"

#include <array>

namespace folio::cups {
namespace {

struct Signature {
  std::string_view start;
  std::string_view what;
};
// Documents a desktop program sends; none begins a DOS report.
constexpr std::array<Signature, 5> kDocuments = {{
    {"%PDF-", "un PDF"},
    {"%!", "PostScript"},
    {"\x89PNG", "una imagen PNG"},
    {"\xFF\xD8\xFF", "una imagen JPEG"},
    {"\x1B%-12345X", "un trabajo PJL de un controlador de impresora"},
}};

// Matched as prefixes, so "image/" covers image/png and image/jpeg alike.
constexpr std::array<std::string_view, 3> kDocumentTypes = {"application/pdf",
                                                            "application/postscript", "image/"};

}  // namespace

// An empty type matches no entry, leaving the bytes to decide.
std::optional<std::string> notAReport(std::string_view contentType, std::string_view firstBytes) {
  for (const Signature& signature : kDocuments)
    if (firstBytes.starts_with(signature.start)) return std::string(signature.what);
  for (std::string_view type : kDocumentTypes)
    if (contentType.starts_with(type)) return "un documento " + std::string(contentType);
  return std::nullopt;
}

}  // namespace folio::cups
