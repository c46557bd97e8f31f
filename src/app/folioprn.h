#pragma once
#include "app/front.h"

namespace folio::app {

// The program: command line to job, job to exit status (0 done, 1 refused command line,
// 2 report not found, 3 job could not start, 4 output not written or sent, 5 mail not sent).
int MAIN(int argc, char** argv, Front& front);

}  // namespace folio::app
