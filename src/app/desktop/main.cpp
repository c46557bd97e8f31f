/*
 * Runs the program with Qt's front, which outlives the whole job.
 */
#include "app/desktop/desktop_front.h"
#include "app/folioprn.h"

int main(int argc, char** argv) {
  folio::app::DesktopFront front;
  return folio::app::MAIN(argc, argv, front);
}
