#pragma once
// Copying a print file to the printer device or file a DOS port stands for. A device may make
// the copy wait without end (a pipe nobody reads, a printer that is off): the copy then waits
// in short steps and asks between them whether to go on, so that a termination signal or
// "Salir" ends it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace folio::platform {

struct DeviceCopyResult {
  enum class Stage { Done, Source, Device, Write, Interrupted };
  Stage stage = Stage::Done;
  int error = 0;  // errno of the failing step
};

// Asked while the device keeps the copy waiting; false ends the copy (Stage::Interrupted).
using KeepWaiting = std::function<bool()>;

// Writes the whole of `bytes` to `fd`, waiting while a device that does not block keeps it
// waiting. Stage::Write with the errno (EIO for a write that took nothing) when it fails.
DeviceCopyResult writeAll(
    int fd, std::string_view bytes, const KeepWaiting& keepWaiting = [] { return true; });

// Reads `source` to its end and writes what it read to `target`, through a buffer, so that any
// source will do (a pipe, a terminal). Stage::Source or Stage::Write with the errno when a read
// or a write fails.
DeviceCopyResult copyDescriptor(
    int source, int target, const KeepWaiting& keepWaiting = [] { return true; });

// Copies `file` to the printer device or file at `target`. A device (character device, FIFO,
// socket) is written as it is; a regular file is replaced, so that it holds exactly one print
// file, as a DOS copy onto a file does; a missing target is created as a file unless it lies
// in /dev, where a missing node means there is no such port. A FIFO without a reader is waited
// for.
DeviceCopyResult copyToDevice(
    const std::string& file, const std::string& target,
    const KeepWaiting& keepWaiting = [] { return true; });

// A port that is a file, opened to be written in place of a copy: an existing regular file is
// emptied, a missing one outside /dev is created, as copyToDevice would. The descriptor, or
// nullopt when the target is something else (a device, a FIFO, a socket), which copyToDevice
// takes; a failure in the system's words when it could not be opened.
Result<std::optional<int>> openPortFile(const std::string& target);

}  // namespace folio::platform
