// A fresh device on a temporary root for each test, and host-side access to its files.
#pragma once

#include <gtest/gtest.h>
#include <platform/control/device.h>
#include <platform/registry.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "leak_check.h"
#include "settings/settings_store.h"

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velopis-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        platform::control::ResetDevice(root_);
        std::filesystem::create_directories(root_ / "Program Files" / "Velopis");
    }
    void TearDown() override {
        velopis_test::ExpectNothingLeftOpen();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path Host(std::u16string_view handheld) const {
        auto host = platform::control::HostPath(handheld);
        EXPECT_TRUE(host.has_value());
        return host.value_or(root_ / "refused");
    }
    void Put(std::u16string_view handheld, const std::string& bytes) const {
        std::filesystem::create_directories(Host(handheld).parent_path());
        std::ofstream(Host(handheld), std::ios::binary) << bytes;
    }
    std::string Get(std::u16string_view handheld) const {
        std::ifstream in(Host(handheld), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool Exists(std::u16string_view handheld) const {
        return std::filesystem::exists(Host(handheld));
    }

    // The settings key lives below the class key, which registration makes first; this makes
    // the class key alone, then provisions the settings.
    static void ProvisionSettings() {
        HKEY classKey = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, ClassKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &classKey, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(classKey);
        CreateSettingsKey();
        WriteDefaultSettings();
    }

    std::filesystem::path root_;
};
