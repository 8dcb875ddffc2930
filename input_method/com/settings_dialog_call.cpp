#include "com/settings_dialog_call.h"

void RunSettingsDialog() {}
