/*
 * Serves the user-visible texts by number, kept as UTF-8 literals and handed out in the ANSI code
 * page. The first lookup converts the whole table and later ones read that same copy, so no text
 * is converted twice. One lookup takes a Message and indexes directly; the other takes plain
 * numbers and answers an empty view for those outside the table. Both subtract 1, since entries
 * count from 1 and the array from 0.
 */
#include "engine/messages.h"

#include <array>
#include <string>

#include "platform/codepage.h"

namespace folio::engine {
namespace {

// Group 12, Spanish, in the order of its numbers (the values of Message). Written here in UTF-8
// for the reader; held in Windows-1252 at run time. Entry 36 is English in the Spanish table
// too.
constexpr std::array<const char*, 44> kGroup12 = {
    "Vista previa de impresión pendiente, ciérrela primero",         // 1
    "Impresión Vanto",                                               // 2
    "Comando auxiliar de impresión",                                 // 3
    " IMPRESO OK !!!",                                               // 4
    "Los parámetros pasados a la función no son válidos !!!",        // 5
    "Fracasó la llamada a WinAPI OpenPrinter() !!!",                 // 6
    "Fracasó la llamada a WinAPI StartDocPrinter() !!!",             // 7
    "Fracasó la llamada a WinAPI StartPagePrinter() !!!",            // 8
    "Fracasó la llamada a WinAPI malloc() !!!",                      // 9
    " NO ENCONTRADO !!!",                                            // 10
    "No se detectó impresora !!!",                                   // 11
    "Error",                                                         // 12
    "El puerto no es válido !!!",                                    // 13
    "Seleccione la impresora",                                       // 14
    "OK",                                                            // 15
    "Cancelar",                                                      // 16
    "Vista previa -----> ",                                          // 17
    "Cerrar",                                                        // 18
    "Cerrar",                                                        // 19
    "Zoom +",                                                        // 20
    "Zoom +",                                                        // 21
    "Zoom -",                                                        // 22
    "Zoom -",                                                        // 23
    "Imprimir",                                                      // 24
    "Modo de impresión: ",                                           // 25
    "Buscar",                                                        // 26
    "Buscar",                                                        // 27
    "Sig. búsqueda",                                                 // 28
    "Sig. búsqueda",                                                 // 29
    "Texto: ",                                                       // 30
    "Cadena a buscar",                                               // 31
    "Búsqueda finalizada.",                                          // 32
    "Información",                                                   // 33
    "No se detectó Excel !!!",                                       // 34
    "La extensión XLS no está asociada !!!",                         // 35
    "File saved in: ",                                               // 36
    "La extensión HTML no está asociada !!!",                        // 37
    "La extensión RTF no está asociada !!!",                         // 38
    "La extensión CSV no está asociada !!!",                         // 39
    "La extensión PDF no está asociada !!!",                         // 40
    "La extensión ODT no está asociada !!!",                         // 41
    "Los códigos de barra c128 requieren una cadena !!!",            // 42
    "Los modos válidos de códigos de barra c128 son A, B or C !!!",  // 43
    "No se detectó OpenCalc !!!",                                    // 44
};

// A function-local static is built on first use, so static objects elsewhere can ask for a message
// during their own initialisation, and C++ runs that build once even if several threads arrive
// together. Callers may keep the references and views they get until static objects are destroyed
// at exit.
const std::array<std::string, kGroup12.size()>& group12() {
  static const auto table = [] {
    std::array<std::string, kGroup12.size()> converted;
    for (size_t i = 0; i < kGroup12.size(); ++i) converted[i] = platform::utf8ToAnsi(kGroup12[i]);
    return converted;
  }();
  return table;
}

// Ties the table's length to the last enumerator: counting up from PreviewPending = 1, NoOpenCalc
// is 44. Only the length is compared, so two swapped texts would still compile. An entry added
// after NoOpenCalc must be named here instead.
static_assert(kGroup12.size() == static_cast<std::size_t>(Message::NoOpenCalc));

}  // namespace

// The entry must be a named enumerator, as the index is not checked: ErrorTitle is 12 and reads
// index 11, "Error".
const std::string& message(Message entry) { return group12()[static_cast<std::size_t>(entry) - 1]; }

std::string_view VANTO_MESSAGES(int group, int n) {
  // Tested before the subtraction below: 0 and negative numbers leave here, 44 passes and reads
  // index 43, 45 gives the empty view.
  if (group != 12 || n < 1 || n > static_cast<int>(kGroup12.size())) return {};
  return group12()[static_cast<size_t>(n - 1)];
}

}  // namespace folio::engine
