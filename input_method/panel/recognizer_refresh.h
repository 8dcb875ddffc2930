// Keeping the panel in step with its settings: the recognition delay, and the reload of all five
// recognizers from their working strokes files when IsNeedUpdate is set.
#pragma once

// Called at every background paint. While a stroke is being written only the delay is read.
void RefreshFromSettings();
