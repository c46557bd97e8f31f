#include "app/folioprn.h"

namespace folio::app {

int MAIN(int, char**) { return 0; }

}  // namespace folio::app
