// Installing a setup description onto the device whose root the layer has (the running device).
#pragma once

#include <string>

#include "setup_ini.h"

// Copies each listed file to its handheld path (each replaced whole; a package file that is a
// link out of the package folder is refused), then, when asked, registers the input panel and
// writes its default settings, through the installation module the handheld's own setup uses.
// Returns what failed, or an empty text; a failed step leaves the steps after it undone.
std::string InstallPackage(const SetupDescription& setup);
