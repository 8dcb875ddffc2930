#include "panel/panel_state.h"

// Zero-initialised at load, as every field must start.
PanelStateRecord PanelState;
