// A fresh device on an empty temporary root for each test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <platform/control/device.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "leak_check.h"

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velopis-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        platform::control::ResetDevice(root_);
    }
    void TearDown() override {
        // The host tests end with their windows alive.
        velopis_test::ExpectNothingLeftOpen(velopis_test::Windows::LeftToReset);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A host file under the root, written or read directly.
    void WriteHostFile(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string ReadHostFile(const std::string& relative) {
        std::ifstream in(root_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root_;
};
