// The panel's COM server: the process-wide count of live factories, objects and
// server locks that decides unloading, and the two COM classes.
//
// Both objects share their reference counting (server_object.h): created with a first count (the
// factory 1, the input-method object 0), they destroy themselves when Release brings it to 0;
// each one alive counts in ObjectCount.
#pragma once

#include <platform/windows.h>

#include "settings/class_id.h"

// Live factories + live input-method objects + server locks.
extern LONG ObjectCount;

// A new factory holding clsid, with one reference; null when it cannot be allocated.
IClassFactory* NewInputMethodFactory(REFCLSID clsid);
// A new input-method object with no reference yet; null when it cannot be allocated.
IInputMethod* NewInputMethodObject();
