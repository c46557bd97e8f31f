#include "app/folioprn.h"

int main(int argc, char** argv) { return folio::app::MAIN(argc, argv); }
