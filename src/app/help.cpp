/*
 * Answers two questions about the program from its first argument, before the rest of the command
 * line is looked at. answerAboutProgram matches the argument and print writes the text and yields
 * the exit status. An empty result tells the caller to go on with the command line as a job.
 */
#include "app/help.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/version.h"

namespace folio::app {
namespace {

// UTF-8, for a terminal; the usage box keeps the program's historic text.
constexpr std::string_view kHelp =
    "Uso: folioprn <archivo a listar> <80,96,120,140,160 o 180> <opciones> [<documento>]\n"
    "     folioprn - <80,96,120,140,160 o 180> <opciones> [<documento>]\n"
    "     folioprn /SPOOL<opciones>\n"
    "     folioprn --elegir\n"
    "     folioprn --help | --version\n"
    "\n"
    "Imprime el informe de texto de un programa DOS o lo convierte en documento. Con \"-\" el\n"
    "informe se lee de la entrada est\u00e1ndar; con --elegir una ventana pide el informe y los\n"
    "caracteres por l\u00ednea, y lo muestra en vista previa. Las opciones van juntas, sin\n"
    "espacios, en may\u00fasculas o min\u00fasculas (/LOOK8/BAR/MAR02).\n"
    "\n"
    "Salida:\n"
    "  (ninguna) impresora del escritorio      /LOOK6  CSV\n"
    "  /LOOK2    impresora (MiniPrint)         /LOOK7  HTML\n"
    "  /LOOK3    puerto DOS (LPT1: a LPT6:)    /LOOK8  PDF\n"
    "  /LOOK4    libro de Excel (.xlsx)        /LOOK9  hoja de LibreOffice\n"
    "  /LOOK5    RTF                           /LOOKA  impresora en crudo (CUPS)\n"
    "                                          /LOOKB  hoja XLS\n"
    "Opciones:\n"
    "  /SEL          elegir la impresora o el puerto  /PRE      vista previa\n"
    "  /IMP[NOMBRE]  impresora o puerto (_ es un espacio)\n"
    "  /APA          apaisado                         /BIN7     bandeja de papel\n"
    "  /PAPERSIZE{DMPAPER_A4}  tama\u00f1o del papel\n"
    "  /MAR05        margen izquierdo en columnas     /BCM03    margen de los c\u00f3digos\n"
    "  /BAR          c\u00f3digos de barras dibujados\n"
    "  /GRA          logo en la primera p\u00e1gina (de LOGO.DAT, o /GRA!ARCHIVO.DAT!)\n"
    "  /MUL          con /GRA, logo en todas las p\u00e1ginas\n"
    "  /NOANSI       los bytes tal cual, en la fuente de l\u00edneas\n"
    "  /TNR /ARIAL   Times New Roman o Arial          /NOFIXED  alto de l\u00ednea seg\u00fan la letra\n"
    "  /VER          ventana del trabajo              /NOVER    sin ventana de progreso\n"
    "  /DEL          borrar el informe si todo fue bien\n"
    "  /EMAIL        enviar el documento por correo   /EMAIL1   con los datos de MAILDAT1.TXT\n"
    "  /SPOOL        imprimir lo que llegue a la carpeta dtspool\n"
    "\n"
    "Estado de salida:\n"
    "  0  hecho\n"
    "  1  l\u00ednea de \u00f3rdenes rechazada\n"
    "  2  informe no encontrado\n"
    "  3  el trabajo no pudo empezar (sin impresora, di\u00e1logo cancelado, puerto err\u00f3neo)\n"
    "  4  la salida no se pudo escribir o enviar\n"
    "  5  el documento se hizo, pero el correo no se envi\u00f3\n"
    "\n"
    "M\u00e1s en man folioprn.\n";

// Gives 0 when the whole text got out and 4, the status for output not written, when it did not.
int print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // stdout may be buffered, so a full disk can show only at the flush: with output to /dev/full
  // the write may seem to succeed and the flush then fails, giving 4. ferror also catches a write
  // that failed earlier and left nothing to flush.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 4;
}

}  // namespace

std::optional<int> answerAboutProgram(int argc, char** argv) {
  // argv[1] is a usable argument only from argc 2 up; a bare "folioprn" goes on to the usage box.
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  // The match is exact and looks at the first argument alone: "--help x" is answered, while
  // "--HELP" or "r.txt --help" goes on as a job.
  if (first == "--help") return print(kHelp);
  if (first == "--version") return print("folioprn " + std::string(platform::kVersion) + "\n");
  return std::nullopt;
}

}  // namespace folio::app
