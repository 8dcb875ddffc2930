// System calls that only the layer makes of itself: setting the last error its failing calls
// report, the size of a resource (the dialog manager and the bitmap loader read resources by
// it), and the text of a class id (the host's registry lookup). The product calls none of them,
// so they stay out of the public headers; each behaves as its platform namesake.
#pragma once

#include <platform/com.h>
#include <platform/module.h>
#include <platform/process.h>

void SetLastError(DWORD error);
DWORD SizeofResource(HMODULE module, HRSRC resource);

namespace platform {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, as the registry holds class ids.
void GuidToString(REFGUID guid, WCHAR (&text)[39]);

}  // namespace platform
