#include "panel/panel_state.h"

// Zero-initialised at load, as every field must start.
PanelStateRecord PanelState;

StrokeModes CurrentModes() {
    const PanelStateRecord& p = PanelState;
    return {p.CurrentCharset, p.SavedCharset, p.InputLanguage, p.CaseMode, p.CapitalTaken};
}

void ApplyModes(const StrokeModes& m) {
    PanelStateRecord& p = PanelState;
    p.CurrentCharset = m.charset;
    p.SavedCharset = m.savedCharset;
    p.InputLanguage = m.inputLanguage;
    p.CaseMode = m.caseMode;
    p.CapitalTaken = m.capitalTaken;
}
