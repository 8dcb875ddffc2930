// The COM class registration through which the input-panel host finds the panel.
#pragma once

#include <platform/wintypes.h>

// Writes, under HKEY_CLASSES_ROOT "CLSID\<clsidText>": the default value "Velopis", and the
// subkeys InProcServer32 ("\Program Files\Velopis\Velopis.dll"), IsSIPInputMethod ("1") and
// DefaultIcon ("\Program Files\Velopis\Velopis.dll,0"), each string with its terminator.
// clsidText is the class identifier in registry form with braces. S_OK, or E_FAIL at the first
// failure (entries written before it stay); only a missing CLSID root key writes a debug text.
// The library does not export it; the installation module (install/install.h) calls it.
HRESULT RegisterServer(LPCWSTR clsidText);
