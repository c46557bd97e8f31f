/*
 * Runs the job through the windowless front; MAIN's result becomes the exit status.
 */
#include "app/core_front.h"
#include "app/folioprn.h"

int main(int argc, char** argv) {
  folio::app::CoreFront front;
  return folio::app::MAIN(argc, argv, front);
}
