// Writes through the layer: what links planted under the root and what killed writers left
// behind can and cannot do.
#include <gtest/gtest.h>
#include <platform/control/device.h>
#include <platform/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "device_fixture.h"
#include "ended_pid.h"

namespace fs = std::filesystem;

namespace {

class FileReplacementTest : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        outside_ = root_.string() + "-outside";
        fs::create_directories(outside_);
        std::ofstream(outside_ / "existing.txt") << "outside";
    }
    void TearDown() override {
        fs::remove_all(outside_);
        DeviceTest::TearDown();
    }

    // Every way the layer writes a file on a handheld path; true when it reported success.
    static bool WriteThrough(const char* how, const std::u16string& path) {
        if (std::string(how) == "copy") return CopyFileW(u"\\source.txt", path.c_str(), FALSE);
        PFILE* file = _wfopen(path.c_str(), u"w");
        if (!file) return false;
        fwprintf(file, u"new");
        return fclose(file) == 0;
    }

    fs::path outside_;
};

TEST_F(FileReplacementTest, LinksUnderTheRootNeverCarryAWriteOut) {
    struct Case {
        const char* name;
        fs::path link;    // relative to the root
        fs::path target;  // absolute
        std::u16string write;
    };
    const Case cases[] = {
        {"dangling link at the file's place", "f.txt", outside_ / "new.txt", u"\\f.txt"},
        {"link at the file's place to an outside file", "f.txt", outside_ / "existing.txt",
         u"\\f.txt"},
        {"dangling link as the folder", "dir", outside_ / "made-later", u"\\dir\\f.txt"},
        {"link as the folder to an outside folder", "dir", outside_, u"\\dir\\new.txt"},
    };
    for (const char* how : {"stream", "copy"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(how) + ": " + c.name);
            WriteHostFile("source.txt", "new");
            fs::create_symlink(c.target, root_ / c.link);
            WriteThrough(how, c.write);
            EXPECT_FALSE(fs::exists(outside_ / "new.txt"));
            EXPECT_FALSE(fs::exists(outside_ / "made-later"));
            std::ifstream in(outside_ / "existing.txt");
            std::string text;
            std::getline(in, text);
            EXPECT_EQ(text, "outside");
            fs::remove_all(root_ / c.link);
        }
    }
}

TEST_F(FileReplacementTest, ALinkInsideTheRootIsReplacedNotWrittenThrough) {
    WriteHostFile("kept.txt", "kept");
    fs::create_symlink(root_ / "kept.txt", root_ / "f.txt");
    EXPECT_TRUE(WriteThrough("stream", u"\\f.txt"));
    EXPECT_EQ(ReadHostFile("f.txt"), "new");
    EXPECT_FALSE(fs::is_symlink(root_ / "f.txt"));
    EXPECT_EQ(ReadHostFile("kept.txt"), "kept");
}

TEST_F(FileReplacementTest, LeftoversOfDeadWritersGoWhenTheFolderIsWritten) {
    const std::string dead = std::to_string(EndedPid());
    const std::string self = std::to_string(getpid());
    const struct {
        std::string name;
        bool removed;
    } entries[] = {
        {".f.txt.new-" + dead + "-3", true},
        {".other.txt.new-" + dead + "-0", true},
        {".f.txt.new-" + self + "-999999", false},  // a live writer's file, still being written
        {".f.txt.new-1-7", false},                  // process 1 lives
        {".f.txt.new-" + dead + "-x", false},       // not a name of the layer's
        {"f.txt.new-" + dead + "-3", false},
        {"notes.txt", false},
    };
    for (const auto& e : entries) WriteHostFile("Velopis/" + e.name, "part");
    WriteHostFile("Velopis/sub/.f.txt.new-" + dead + "-1", "part");

    EXPECT_TRUE(WriteThrough("stream", u"\\Velopis\\f.txt"));
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(fs::exists(root_ / "Velopis" / e.name), !e.removed);
    }
    // Other folders wait for their own next write, or for the device's start.
    EXPECT_TRUE(fs::exists(root_ / "Velopis/sub" / (".f.txt.new-" + dead + "-1")));
    platform::control::RemoveLeftoverTemporaries();
    EXPECT_FALSE(fs::exists(root_ / "Velopis/sub" / (".f.txt.new-" + dead + "-1")));
    EXPECT_TRUE(fs::exists(root_ / "Velopis/notes.txt"));
}

}  // namespace
