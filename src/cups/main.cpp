/*
 * Hands the arguments to backendMain and exits with its result.
 */
#include "cups/backend.h"

int main(int argc, char** argv) { return folio::cups::backendMain(argc, argv); }
