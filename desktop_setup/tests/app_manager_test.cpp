// The application manager stand-in: reading setup.ini and installing its package.
#include <gtest/gtest.h>
#include <platform/control/device.h>
#include <platform/control/registry.h>
#include <platform/registry.h>
#include <unistd.h>

#include <fstream>

#include "install_package.h"
#include "leak_check.h"
#include "setup_ini.h"

namespace fs = std::filesystem;

namespace {

class AppManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("velopis-app-manager-" + std::to_string(getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "setup" / "package");
        fs::create_directories(base_ / "device");
        platform::control::ResetDevice(base_ / "device");
    }
    void TearDown() override {
        velopis_test::ExpectNothingLeftOpen();
        fs::remove_all(base_);
    }

    fs::path WriteIni(const std::string& text) {
        const fs::path file = base_ / "setup" / "setup.ini";
        std::ofstream(file) << text;
        return file;
    }
    void WritePackageFile(const std::string& name, const std::string& content) {
        std::ofstream(base_ / "setup" / "package" / name) << content;
    }
    fs::path OnDevice(const std::string& relative) { return base_ / "device" / relative; }

    fs::path base_;
};

TEST_F(AppManagerTest, ReadsOnlyWhatItUnderstands) {
    const std::string head = "[Velopis]\nPackage=package\n";
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"files only", head + "[Files]\na.txt=\\Program Files\\Velopis\\a.txt\n", true},
        {"comments, blanks, case, spaces",
         "; a comment\n# another\n\n[VELOPIS]\n Package = package \nregister=0\n[files]\n a.txt = "
         "\\Program Files\\Velopis\\a.txt \r\n",
         true},
        {"no files", head, false},
        {"unclosed section", "[Files\na.txt=\\x\n", false},
        {"no equals sign", "[Files]\na.txt\n", false},
        {"unknown key", head + "Colour=red\n[Files]\na.txt=\\a.txt\n", false},
        {"Register neither 0 nor 1", head + "Register=yes\n[Files]\na.txt=\\a.txt\n", false},
        {"package outside", "[Velopis]\nPackage=../elsewhere\n[Files]\na.txt=\\a.txt\n", false},
        {"package anywhere on the desktop", "[Velopis]\nPackage=/etc\n[Files]\na.txt=\\a.txt\n",
         false},
        {"package climbing out through a folder",
         "[Velopis]\nPackage=package/../..\n[Files]\na.txt=\\a.txt\n", false},
        {"package through a link that leads out",
         "[Velopis]\nPackage=out\n[Files]\na.txt=\\a.txt\n", false},
        {"source in a subfolder", "[Files]\nsub/a.txt=\\a.txt\n", false},
        {"source climbing out", "[Files]\n..=\\a.txt\n", false},
        {"relative handheld path", "[Files]\na.txt=Program Files\\a.txt\n", false},
        {"entry outside any section", "a.txt=\\a.txt\n", false},
    };
    fs::create_directories(base_ / "elsewhere");
    fs::create_directory_symlink(base_ / "elsewhere", base_ / "setup" / "out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto setup = ReadSetupIni(WriteIni(c.text), &error);
        EXPECT_EQ(setup.has_value(), c.ok) << error;
        EXPECT_EQ(error.empty(), c.ok);
        if (setup) {
            ASSERT_EQ(setup->files.size(), 1u);
            EXPECT_EQ(setup->files[0].packageName, "a.txt");
            EXPECT_EQ(setup->files[0].handheldPath, u"\\Program Files\\Velopis\\a.txt");
            EXPECT_EQ(setup->packageFolder, base_ / "setup" / "package");
        }
    }
    std::string error;
    EXPECT_FALSE(ReadSetupIni(base_ / "missing.ini", &error).has_value());
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(AppManagerTest, InstallsTheListedFilesInPlace) {
    WritePackageFile("a.txt", "first");
    WritePackageFile("b.txt", "second");
    std::ofstream(OnDevice("old.txt")) << "kept";
    const auto setup = ReadSetupIni(
        WriteIni("[Velopis]\nPackage=package\n[Files]\na.txt=\\Program Files\\Velopis\\a.txt\n"
                 "b.txt=\\Windows\\b copy.txt\n"),
        nullptr);
    ASSERT_TRUE(setup.has_value());
    EXPECT_EQ(InstallPackage(*setup), "");
    std::ifstream a(OnDevice("Program Files/Velopis/a.txt")), b(OnDevice("Windows/b copy.txt"));
    std::string textA, textB;
    std::getline(a, textA);
    std::getline(b, textB);
    EXPECT_EQ(textA, "first");
    EXPECT_EQ(textB, "second");
    EXPECT_TRUE(fs::exists(OnDevice("old.txt")));
    // Nothing asked for registration: the registry stays empty.
    EXPECT_TRUE(platform::control::ListRegistryKeys(HKEY_CLASSES_ROOT, u"").empty());
}

TEST_F(AppManagerTest, NothingOutsideThePackageOrTheDeviceIsReached) {
    std::ofstream(base_ / "secret.txt") << "desktop secret";
    std::ofstream(base_ / "outside.txt") << "outside";
    WritePackageFile("a.txt", "first");
    fs::create_symlink(base_ / "secret.txt", base_ / "setup" / "package" / "passwd");
    fs::create_directories(OnDevice("Program Files/Velopis"));
    fs::create_symlink(base_ / "outside.txt", OnDevice("Program Files/Velopis/a.txt.installing"));
    fs::create_symlink(base_ / "created.txt", OnDevice("Program Files/Velopis/b.txt"));

    const auto linked = ReadSetupIni(
        WriteIni("[Velopis]\nPackage=package\n[Files]\npasswd=\\Program Files\\Velopis\\p.txt\n"),
        nullptr);
    ASSERT_TRUE(linked.has_value());
    EXPECT_NE(InstallPackage(*linked).find("out of the package"), std::string::npos);
    EXPECT_FALSE(fs::exists(OnDevice("Program Files/Velopis/p.txt")));

    const auto planted = ReadSetupIni(
        WriteIni("[Velopis]\nPackage=package\n[Files]\na.txt=\\Program Files\\Velopis\\a.txt\n"
                 "a.txt=\\Program Files\\Velopis\\b.txt\n"),
        nullptr);
    ASSERT_TRUE(planted.has_value());
    InstallPackage(*planted);
    std::ifstream outside(base_ / "outside.txt");
    std::string text;
    std::getline(outside, text);
    EXPECT_EQ(text, "outside");
    EXPECT_FALSE(fs::exists(base_ / "created.txt"));
}

TEST_F(AppManagerTest, AFailingPackageInstallsNothingItCannotFinish) {
    WritePackageFile("a.txt", "first");
    const struct {
        const char* name;
        std::string ini;
        std::string error;  // a part of the message
    } cases[] = {
        {"file missing from the package",
         "[Files]\na.txt=\\Program Files\\a.txt\nmissing.txt=\\Program Files\\m.txt\n",
         "the package has no"},
        {"handheld path refused", "[Files]\na.txt=\\Program Files\\..\\..\\a.txt\n", "refused"},
        {"registration without the module",
         "[velopis]\nRegister=1\n[Files]\na.txt=\\Program Files\\a.txt\n", "module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(OnDevice("Program Files"));
        const auto setup = ReadSetupIni(WriteIni("[Velopis]\nPackage=package\n" + c.ini), nullptr);
        ASSERT_TRUE(setup.has_value());
        const std::string error = InstallPackage(*setup);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (std::string(c.name) == "file missing from the package") {
            EXPECT_FALSE(fs::exists(OnDevice("Program Files/a.txt")));  // checked before copying
        }
        EXPECT_FALSE(platform::control::RegistryKeyExists(HKEY_CLASSES_ROOT, u"CLSID"));
    }
}

}  // namespace
