// The Open-with window's services for tests that need the window but not the desktop.
#pragma once

#include "qt/untOpenWith.h"

namespace vantrel {

// No extension has an application ("?" is suggested); the message boxes and the open-file
// dialog are the desktop's.
OpenWithServices NoDesktopOpenWithServices();

}  // namespace vantrel
