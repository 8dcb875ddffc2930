// Installing a setup description onto the device whose root the layer has (the running device).
#pragma once

#include <string>

#include "setup_ini.h"

// Copies each listed file to its handheld path (each replaced whole), then, when asked,
// registers the input panel and writes its default settings, as the handheld's own setup does.
// Returns what failed, or an empty text; a failed step leaves the steps after it undone.
std::string InstallPackage(const SetupDescription& setup);
