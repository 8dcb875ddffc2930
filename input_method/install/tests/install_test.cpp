#include "install/install.h"

#include <gtest/gtest.h>
#include <platform/control/registry.h>
#include <platform/registry.h>

#include <fstream>

#include "device_fixture.h"
#include "settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

class InstallTest : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        source_ = root_.parent_path() / (root_.filename().string() + "-source");
        fs::create_directories(source_ / "defaults");
        Write(source_ / "libVelopis.so", "module bytes");
        Write(source_ / "defaults" / "__trov_glyphs_eng.txt", "#Char a\n1,2;-1,-1;\n");
        Write(source_ / "defaults" / "__trov_strokes_eng.txt",
              "# Charset, 0 character prototypes\n");
        Write(source_ / "defaults" / "__trov_strokes_hard.txt", "hard");
        Write(source_ / "defaults" / "README.md", "not data");
        Write(source_ / "defaults" / "trov_glyphs_eng.txt", "a working copy is not a default");
    }
    void TearDown() override {
        fs::remove_all(source_);
        DeviceTest::TearDown();
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path source_;
};

TEST_F(InstallTest, PlacesModuleAndDefaultsRegistersAndProvisions) {
    const InstallResult result = InstallVelopis(source_ / "libVelopis.so", source_ / "defaults");
    ASSERT_TRUE(result.ok) << result.error;
    const std::vector<std::u16string> installed = {
        u"\\Program Files\\Velopis\\Velopis.dll",
        u"\\Program Files\\Velopis\\__trov_glyphs_eng.txt",
        u"\\Program Files\\Velopis\\__trov_strokes_eng.txt",
        u"\\Program Files\\Velopis\\__trov_strokes_hard.txt",
    };
    EXPECT_EQ(result.installedFiles, installed);
    EXPECT_EQ(Get(u"\\Program Files\\Velopis\\Velopis.dll"), "module bytes");
    EXPECT_EQ(Get(u"\\Program Files\\Velopis\\__trov_glyphs_eng.txt"), "#Char a\n1,2;-1,-1;\n");
    EXPECT_EQ(Get(u"\\Program Files\\Velopis\\__trov_strokes_hard.txt"), "hard");
    EXPECT_FALSE(Exists(u"\\Program Files\\Velopis\\README.md"));
    EXPECT_FALSE(Exists(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt"));

    // The registration and the settings survive a restart of the device.
    platform::control::ResetDevice(root_);
    const std::u16string classKey = ClassKeyPath;
    EXPECT_EQ(platform::control::ReadRegistryString(HKEY_CLASSES_ROOT,
                                                    classKey + u"\\InProcServer32", u""),
              u"\\Program Files\\Velopis\\Velopis.dll");
    EXPECT_EQ(platform::control::ReadRegistryDword(HKEY_CLASSES_ROOT, classKey + u"\\Information",
                                                   u"Delay"),
              250u);
}

TEST_F(InstallTest, InstallingAgainRestoresDefaultSettings) {
    ASSERT_TRUE(InstallVelopis(source_ / "libVelopis.so", source_ / "defaults").ok);
    SettingsRecord record;
    LoadSettings(record);
    record.Delay = 400;
    SaveSettings(record);
    ASSERT_TRUE(InstallVelopis(source_ / "libVelopis.so", source_ / "defaults").ok);
    SettingsRecord again;
    LoadSettings(again);
    EXPECT_EQ(again.Delay, 250u);
}

// A reader that holds the old file (here: a second name of it) keeps it whole: the install writes
// new files and renames them, never over the old bytes.
TEST_F(InstallTest, ReplacesEveryFileWholeInsteadOfWritingOverIt) {
    ASSERT_TRUE(InstallVelopis(source_ / "libVelopis.so", source_ / "defaults").ok);
    const fs::path held = source_ / "held.txt";
    fs::create_hard_link(Host(u"\\Program Files\\Velopis\\__trov_strokes_eng.txt"), held);
    fs::create_hard_link(Host(u"\\Program Files\\Velopis\\Velopis.dll"), source_ / "held.so");
    Write(source_ / "defaults" / "__trov_strokes_eng.txt", "# Charset, 1 character prototypes\n");
    Write(source_ / "libVelopis.so", "new module bytes");

    ASSERT_TRUE(InstallVelopis(source_ / "libVelopis.so", source_ / "defaults").ok);
    EXPECT_EQ(Get(u"\\Program Files\\Velopis\\__trov_strokes_eng.txt"),
              "# Charset, 1 character prototypes\n");
    EXPECT_EQ(Get(u"\\Program Files\\Velopis\\Velopis.dll"), "new module bytes");
    std::ifstream old(held), oldModule(source_ / "held.so");
    std::string text, module;
    std::getline(old, text);
    std::getline(oldModule, module);
    EXPECT_EQ(text, "# Charset, 0 character prototypes");
    EXPECT_EQ(module, "module bytes");
}

TEST_F(InstallTest, LinksPlantedOnTheDeviceNeverCarryTheInstallOut) {
    const fs::path outside = source_ / "outside";
    fs::create_directories(outside);
    Write(outside / "existing.txt", "outside");
    const fs::path velopis = root_ / "Program Files" / "Velopis";
    const struct {
        const char* name;
        fs::path link;
        fs::path target;
    } cases[] = {
        {"dangling link at a strokes file's place", velopis / "__trov_strokes_eng.txt",
         outside / "created.txt"},
        {"link at a strokes file's place to an outside file", velopis / "__trov_strokes_eng.txt",
         outside / "existing.txt"},
        {"link at a temporary name", velopis / "__trov_strokes_eng.txt.installing",
         outside / "existing.txt"},
        {"dangling link as the install folder", velopis, outside / "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(velopis);
        fs::create_directories(velopis.parent_path());
        if (c.link != velopis) fs::create_directories(velopis);
        fs::create_symlink(c.target, c.link);
        InstallVelopis(source_ / "libVelopis.so", source_ / "defaults");
        EXPECT_FALSE(fs::exists(outside / "created.txt"));
        EXPECT_FALSE(fs::exists(outside / "folder"));
        std::ifstream in(outside / "existing.txt");
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "outside");
    }
}

TEST_F(InstallTest, MissingSourcesFailWithoutTouchingTheDevice) {
    const struct {
        const char* name;
        fs::path module;
        fs::path defaults;
    } cases[] = {
        {"no module", source_ / "missing.so", source_ / "defaults"},
        {"no defaults folder", source_ / "libVelopis.so", source_ / "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InstallResult result = InstallVelopis(c.module, c.defaults);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(Exists(u"\\Program Files\\Velopis\\Velopis.dll"));
        EXPECT_TRUE(platform::control::ListRegistryKeys(HKEY_CLASSES_ROOT, u"").empty());
    }
}

}  // namespace
