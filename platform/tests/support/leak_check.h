// The check every test fixture that opens windows, DCs, files or registry keys makes when it
// tears down, before the device is reset: nothing the layer counts is still open.
#pragma once

#include <gtest/gtest.h>
#include <platform/control/leaks.h>

namespace velopis_test {

// Fixtures whose tests end with windows still alive (the device reset destroys them) check
// everything else.
enum class Windows { Closed, LeftToReset };

inline void ExpectNothingLeftOpen(Windows windows = Windows::Closed) {
    using namespace platform::control;
    EXPECT_EQ(OpenDeviceContexts(), 0) << "device contexts left open";
    EXPECT_EQ(SelectionsLeftAtDelete(), 0) << "DCs deleted with an object still selected";
    EXPECT_EQ(LiveGdiObjects(), 0) << "pens, brushes, fonts or bitmaps left undeleted";
    EXPECT_EQ(LiveImageLists(), 0) << "image lists left undestroyed";
    EXPECT_EQ(OpenFileCount(), 0) << "streams left open";
    EXPECT_EQ(OpenKeyCount(), 0) << "registry keys left open";
    if (windows == Windows::Closed) {
        EXPECT_EQ(LiveWindows(), 0) << "windows left alive";
        EXPECT_EQ(LiveTimers(), 0) << "timers left running";
    }
}

}  // namespace velopis_test
