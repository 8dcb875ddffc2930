// Running the settings dialog (resource 103) modally, without owner, while StrokeBuffer exists.
#pragma once

void RunSettingsDialog();
