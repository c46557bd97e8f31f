/*
 * Looks an error number up in a fixed table of Spanish texts and falls back on the bare number
 * when no row has it. The lookup works in UTF-8, and the Windows-1252 form is converted from its
 * result, so both come from the same row. The number comes from the argument and not from the
 * global errno, so a caller can keep it across other calls.
 */
#include "platform/errno_text.h"

#include <cerrno>
#include <string_view>

#include "platform/codepage.h"

namespace folio::platform {
namespace {

struct ErrnoText {
  int error;
  // Views a string literal, which lives as long as the program, so the constexpr table owns no
  // memory.
  std::string_view text;  // UTF-8
};

// The errors that reading reports, writing documents, ports, CUPS, mail and the office process
// meet; any other is said by its number.
constexpr ErrnoText kErrnoTexts[] = {
    {EPERM, "operación no permitida"},
    {ENOENT, "no existe el archivo o la carpeta"},
    {EINTR, "llamada interrumpida"},
    {EIO, "error de entrada/salida"},
    {ENXIO, "no existe el dispositivo o la dirección"},
    {E2BIG, "lista de argumentos demasiado larga"},
    {ENOEXEC, "formato de ejecutable incorrecto"},
    {EBADF, "descriptor de archivo no válido"},
    {ECHILD, "no hay procesos hijos"},
    {EAGAIN, "recurso no disponible por ahora"},
    {ENOMEM, "no hay memoria suficiente"},
    {EACCES, "permiso denegado"},
    {EBUSY, "el dispositivo o el recurso está ocupado"},
    {EEXIST, "el archivo ya existe"},
    {EXDEV, "enlace entre sistemas de archivos distintos"},
    {ENODEV, "no existe el dispositivo"},
    {ENOTDIR, "no es una carpeta"},
    {EISDIR, "es una carpeta"},
    {EINVAL, "argumento no válido"},
    {ENFILE, "demasiados archivos abiertos en el sistema"},
    {EMFILE, "demasiados archivos abiertos"},
    {ETXTBSY, "el archivo está ocupado"},
    {EFBIG, "archivo demasiado grande"},
    {ENOSPC, "no queda espacio en el disco"},
    {ESPIPE, "desplazamiento no válido"},
    {EROFS, "sistema de archivos de solo lectura"},
    {EPIPE, "el otro extremo cerró la tubería"},
    {ENAMETOOLONG, "nombre de archivo demasiado largo"},
    {ELOOP, "demasiados niveles de enlaces simbólicos"},
    {EOVERFLOW, "valor demasiado grande para su tipo"},
    {EDQUOT, "cuota de disco excedida"},
    {ECONNRESET, "el otro extremo cortó la conexión"},
    {ECONNREFUSED, "conexión rechazada"},
    {ETIMEDOUT, "se agotó el tiempo de espera"},
    {EHOSTUNREACH, "no hay ruta hasta el equipo"},
    {ENETUNREACH, "la red no está al alcance"},
    {EADDRINUSE, "la dirección ya está en uso"},
};

}  // namespace

std::string errnoTextUtf8(int error) {
  // The first match wins, so a second row for the same number would never be reached.
  for (const ErrnoText& entry : kErrnoTexts)
    if (entry.error == error) return std::string(entry.text);
  // Zero ends here too, as no row has it: 0 gives "error del sistema 0".
  return "error del sistema " + std::to_string(error);
}

std::string errnoText(int error) { return utf8ToAnsi(errnoTextUtf8(error)); }

}  // namespace folio::platform
