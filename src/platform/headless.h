#pragma once

namespace folio::platform {

// No DISPLAY and no WAYLAND_DISPLAY, or FOLIOPRN_HEADLESS=1: nothing is shown, every message box
// goes to stderr, dialogs take their default answer.
bool headlessRequested();

}  // namespace folio::platform
