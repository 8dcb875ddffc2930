// The desktop's remote-access library: the connection to the handheld.
//
// CeRapiInitEx starts connecting and returns at once; the record's event is signalled once the
// handheld is connected, and the record's result code then tells whether the connection works
// (S_OK) or failed (a negative HRESULT). The record must stay in place until CeRapiUninit, which
// ends the connection and closes the event; every successful CeRapiInitEx is paired with one.
//
// On this machine the handheld is the device program: it counts as connected while it runs, as
// the rule in <platform/control/desktop.h> tells; tests control the connection directly there.
#pragma once

#include <platform/wintypes.h>

// The handheld platform's record is 12 bytes (32-bit fields and handle); cbSize is set to that.
// Here the handle is wider, so the record is larger; a cbSize below 12 is refused.
struct RAPIINIT {
    DWORD cbSize;
    HANDLE heRapiInit;   // set by CeRapiInitEx: the event to wait on
    HRESULT hrRapiInit;  // set when the event is signalled
};

#define CERAPI_E_ALREADYINITIALIZED ((HRESULT)0x80041001)

// E_INVALIDARG for a null record or a cbSize below 12; CERAPI_E_ALREADYINITIALIZED while a
// connection is already open.
PLATFORM_API HRESULT CeRapiInitEx(RAPIINIT* init);
// E_FAIL when no connection is open.
PLATFORM_API HRESULT CeRapiUninit();
