// The panel's COM server: its class id, the process-wide count of live factories, objects and
// server locks that decides unloading, and the two COM classes.
//
// Both objects are created with a first reference count (the factory 1, the input-method object
// 0) and destroy themselves when Release brings it to 0; each one alive counts in ObjectCount.
#pragma once

#include <platform/windows.h>

// {4DFF1B75-D7BF-4E00-8D94-86018DC5D8D4}
inline constexpr CLSID CLSID_VelopisInputMethod = {
    0x4DFF1B75, 0xD7BF, 0x4E00, {0x8D, 0x94, 0x86, 0x01, 0x8D, 0xC5, 0xD8, 0xD4}};

// Live factories + live input-method objects + server locks.
extern LONG ObjectCount;

// A new factory holding clsid, with one reference; null when it cannot be allocated.
IClassFactory* NewInputMethodFactory(REFCLSID clsid);
// A new input-method object with no reference yet; null when it cannot be allocated.
IInputMethod* NewInputMethodObject();
