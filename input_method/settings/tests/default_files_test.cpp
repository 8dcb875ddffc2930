#include "settings/default_files.h"

#include <gtest/gtest.h>
#include <platform/control/leaks.h>
#include <platform/control/message_boxes.h>
#include <platform/window.h>

#include <map>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "settings/charsets.h"
#include "settings/settings_store.h"

namespace {

const char* const Stems[] = {"rus", "eng", "nums", "punct", "hard"};

std::u16string Path(const std::string& name) {
    return u"\\Program Files\\Velopis\\" + std::u16string(name.begin(), name.end());
}

class DefaultFilesTest : public DeviceTest {
  protected:
    // Every default file holds "default <name>", every working file "working <name>".
    void InstallAll() {
        for (const char* stem : Stems) {
            for (const char* kind : {"strokes", "glyphs"}) {
                const std::string name = std::string("trov_") + kind + "_" + stem + ".txt";
                Put(Path("__" + name), "default " + name);
                Put(Path(name), "working " + name);
            }
        }
    }
    std::map<std::string, std::string> WorkingFiles() {
        std::map<std::string, std::string> files;
        for (const char* stem : Stems)
            for (const char* kind : {"strokes", "glyphs"}) {
                const std::string name = std::string("trov_") + kind + "_" + stem + ".txt";
                files[name] = Exists(Path(name)) ? Get(Path(name)) : "(missing)";
            }
        return files;
    }
};

TEST_F(DefaultFilesTest, TheTableHoldsTheFourEditableSets) {
    const struct {
        const char16_t* name;
        const char* stem;
        int32_t id;
    } rows[] = {{u"Русский", "rus", Russian},
                {u"Английский", "eng", Latin},
                {u"Численный", "nums", Number},
                {u"Символьный", "punct", Punct}};
    for (int i = 0; i < CharsetTableSize; ++i) {
        SCOPED_TRACE(i);
        const CharsetEntry& e = CharsetTable[i];
        const std::string stem = rows[i].stem;
        EXPECT_EQ(std::u16string(e.Name), rows[i].name);
        EXPECT_EQ(std::u16string(e.DefaultStrokesFile), Path("__trov_strokes_" + stem + ".txt"));
        EXPECT_EQ(std::u16string(e.DefaultGlyphsFile), Path("__trov_glyphs_" + stem + ".txt"));
        EXPECT_EQ(std::u16string(e.StrokesFile), Path("trov_strokes_" + stem + ".txt"));
        EXPECT_EQ(std::u16string(e.GlyphsFile), Path("trov_glyphs_" + stem + ".txt"));
        EXPECT_EQ(e.CharsetId, rows[i].id);
        EXPECT_EQ(FindCharsetByName(rows[i].name), i);
    }
    EXPECT_EQ(FindCharsetByName(u"русский"), -1);  // exact comparison
    EXPECT_EQ(FindCharsetByName(u"Русский "), -1);
    EXPECT_EQ(FindCharsetByName(u""), -1);
}

TEST_F(DefaultFilesTest, EnsureWorkingFilesCopiesExactlyTheMissingOnes) {
    const struct {
        const char* name;
        std::vector<std::string> missing;
    } cases[] = {
        {"all present, defaults differing", {}},
        {"only the gesture glyphs", {"trov_glyphs_hard.txt"}},
        {"strokes and glyphs of two sets",
         {"trov_strokes_eng.txt", "trov_glyphs_eng.txt", "trov_strokes_punct.txt"}},
        {"everything",
         {"trov_strokes_rus.txt", "trov_glyphs_rus.txt", "trov_strokes_eng.txt",
          "trov_glyphs_eng.txt", "trov_strokes_nums.txt", "trov_glyphs_nums.txt",
          "trov_strokes_punct.txt", "trov_glyphs_punct.txt", "trov_strokes_hard.txt",
          "trov_glyphs_hard.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallAll();
        // A damaged or empty working file that opens is not replaced.
        Put(Path("trov_strokes_nums.txt"), "garbage \x01\x02");
        Put(Path("trov_glyphs_nums.txt"), "");
        auto expected = WorkingFiles();
        for (const auto& name : c.missing) {
            std::filesystem::remove(Host(Path(name)));
            expected[name] = "default " + name;
        }
        EnsureWorkingFiles();
        EXPECT_EQ(WorkingFiles(), expected);
        EXPECT_EQ(platform::control::OpenFileCount(), 0);
    }
}

TEST_F(DefaultFilesTest, MissingDefaultLeavesTheWorkingFileMissing) {
    InstallAll();
    std::filesystem::remove(Host(Path("trov_glyphs_rus.txt")));
    std::filesystem::remove(Host(Path("__trov_glyphs_rus.txt")));
    std::filesystem::remove(Host(Path("trov_strokes_hard.txt")));
    EnsureWorkingFiles();
    EXPECT_FALSE(Exists(Path("trov_glyphs_rus.txt")));
    EXPECT_EQ(Get(Path("trov_strokes_hard.txt")), "default trov_strokes_hard.txt");
}

TEST_F(DefaultFilesTest, RestoreAsksAndOnYesReplacesTheSetsFiles) {
    const struct {
        const char* name;
        int answer;
        bool restored;
    } cases[] = {{"yes", IDYES, true}, {"no", IDNO, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::control::ResetDevice(root_);
        InstallAll();
        ProvisionSettings();
        platform::control::SetMessageBoxResponder(
            [&](const platform::control::MessageBoxRecord&) { return c.answer; });
        auto expected = WorkingFiles();
        if (c.restored) {
            expected["trov_glyphs_nums.txt"] = "default trov_glyphs_nums.txt";
            expected["trov_strokes_nums.txt"] = "default trov_strokes_nums.txt";
        }
        RestoreCharsetDefaults(FindCharsetByName(u"Численный"));

        const auto& boxes = platform::control::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  u"Вы действительно хотите восстановить исходные настройки для текущего набора "
                  u"символов?");
        EXPECT_EQ(boxes[0].caption, u"Внимание!");
        EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_SETFOREGROUND));
        EXPECT_EQ(boxes[0].owner, GetForegroundWindow());
        EXPECT_EQ(WorkingFiles(), expected);
        SettingsRecord settings;
        LoadSettings(settings);
        EXPECT_EQ(settings.IsNeedUpdate, c.restored ? 1u : 0u);
    }
}

// A row that is not in the table is a broken caller: the process stops at the call, naming the
// file, the line and the broken condition.
TEST_F(DefaultFilesTest, RestoringARowOutsideTheTableStopsTheProcess) {
    for (int32_t index : {-1, CharsetTableSize}) {
        SCOPED_TRACE(index);
        EXPECT_DEATH(RestoreCharsetDefaults(index),
                     "default_files.cpp:[0-9]+: VERIFY\\(index >= 0 && index < CharsetTableSize\\) "
                     "failed");
    }
}

}  // namespace
