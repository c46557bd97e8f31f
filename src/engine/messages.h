#pragma once
// The engine's message table, group 12 of the toolkit's Spanish messages. Texts are stored in
// Windows-1252, as the program shows them.
#include <string>
#include <string_view>

namespace folio::engine {

// The entries by name; the value is the entry's number in the table.
enum class Message {
  PreviewPending = 1,    // "Vista previa de impresión pendiente, ciérrela primero"
  ProgressTitle,         // "Impresión Vanto"
  AuxiliaryCommand,      // "Comando auxiliar de impresión"
  PrintedOk,             // " IMPRESO OK !!!"
  SpoolBadArguments,     // "Los parámetros pasados a la función no son válidos !!!"
  SpoolNoPrinter,        // "Fracasó la llamada a WinAPI OpenPrinter() !!!"
  SpoolJobRefused,       // "Fracasó la llamada a WinAPI StartDocPrinter() !!!"
  SpoolDocumentRefused,  // "Fracasó la llamada a WinAPI StartPagePrinter() !!!"
  SpoolNoMemory,         // "Fracasó la llamada a WinAPI malloc() !!!"
  SpoolFileNotFound,     // " NO ENCONTRADO !!!"
  NoPrinter,             // "No se detectó impresora !!!"
  ErrorTitle,            // "Error"
  BadPort,               // "El puerto no es válido !!!"
  ChoosePrinter,         // "Seleccione la impresora"
  Ok,                    // "OK"
  Cancel,                // "Cancelar"
  PreviewTitle,          // "Vista previa -----> "
  CloseButton,           // "Cerrar"
  CloseTip,              // "Cerrar"
  ZoomInButton,          // "Zoom +"
  ZoomInTip,             // "Zoom +"
  ZoomOutButton,         // "Zoom -"
  ZoomOutTip,            // "Zoom -"
  PrintButton,           // "Imprimir"
  PrintTip,              // "Modo de impresión: "
  SearchButton,          // "Buscar"
  SearchTip,             // "Buscar"
  NextSearchButton,      // "Sig. búsqueda"
  NextSearchTip,         // "Sig. búsqueda"
  SearchPrompt,          // "Texto: "
  SearchTitle,           // "Cadena a buscar"
  SearchFinished,        // "Búsqueda finalizada."
  InformationTitle,      // "Información"
  NoExcel,               // "No se detectó Excel !!!"
  XlsNotAssociated,      // "La extensión XLS no está asociada !!!"
  FileSavedIn,           // "File saved in: "
  HtmlNotAssociated,     // "La extensión HTML no está asociada !!!"
  RtfNotAssociated,      // "La extensión RTF no está asociada !!!"
  CsvNotAssociated,      // "La extensión CSV no está asociada !!!"
  PdfNotAssociated,      // "La extensión PDF no está asociada !!!"
  OdtNotAssociated,      // "La extensión ODT no está asociada !!!"
  C128NeedsText,         // "Los códigos de barra c128 requieren una cadena !!!"
  C128Sets,              // "Los modos válidos de códigos de barra c128 son A, B or C !!!"
  NoOpenCalc,            // "No se detectó OpenCalc !!!"
};

const std::string& message(Message entry);

// Entry n of group `group`; the empty text for any number outside the table.
std::string_view VANTO_MESSAGES(int group, int n);

}  // namespace folio::engine
