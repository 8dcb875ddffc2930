// A fresh device for each dialog test, and what the dialogs under test reported.
#pragma once

#include <gtest/gtest.h>
#include <platform/control/device.h>
#include <platform/dialog.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "leak_check.h"

namespace dialog_test {

class DialogFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("velopis-dialogs-" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        platform::control::ResetDevice(root_);
    }
    void TearDown() override {
        // Every dialog of a test is gone when it ends, and it left nothing open.
        velopis_test::ExpectNothingLeftOpen();
        platform::control::ResetDevice(root_);
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;
};

// A dialog test whose dialog procedure records what it saw in seen_. The procedure is a plain
// function, so it reaches the record through the pointer `record`, set for the test's length.
template <typename Seen, Seen*& record>
class RecordingFixture : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        record = &seen_;
    }
    void TearDown() override {
        record = nullptr;
        DialogFixture::TearDown();
    }
    Seen seen_;
};

}  // namespace dialog_test
