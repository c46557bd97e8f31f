#pragma once
// FORM_1, the program's main window, as MAIN and the jobs see it, free of Qt: its shapes, the
// usage box, the end by a termination signal, and its run without any window at all, which is
// how the core program runs a job that needs no screen.
#include <functional>
#include <string>

namespace folio::gui {

enum class FormShape { HiddenJob, VisibleJob, Tray };

struct Form1Setup {
  FormShape shape = FormShape::HiddenJob;
  std::string reportFile;        // Windows-1252, upper-cased, shown after "Procesando "
  std::function<void()> onInit;  // the job; runs once, after the window is shown
};

// FORM_1 with no window: onInit runs at once; a termination signal releases it at the job's
// next message pass, as "Salir" would.
void runForm1Windowless(const Form1Setup& setup);

// "La sintaxis es:" ... through the Ui in force; returns when it is confirmed.
void showUsageBox();

// SIGTERM and SIGINT release FORM_1 at the next message pass, as "Salir" does: the job stops at
// its next byte, or its wait on a port, and ends cleanly.
void releaseOnTerminationSignals();
// The termination signal that released the program, 0 when none came.
int terminationSignal();
// True once after a termination signal came: the message pass that sees it releases FORM_1.
bool takeTerminationRequest();
// Readable once a termination signal came (until the next message pass), for a program with no
// window to wait on: -1 before releaseOnTerminationSignals.
int terminationWakeFd();

}  // namespace folio::gui
