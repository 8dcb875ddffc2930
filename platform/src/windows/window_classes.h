// Looking up window classes.
#pragma once

#include <memory>

#include "window_system.h"

namespace platform::windows {

// By name (or atom) registered for the instance, else for any instance; null when none.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance);

}  // namespace platform::windows
