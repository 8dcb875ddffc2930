#include <platform/control/device.h>
#include <platform/file.h>
#include <platform/process.h>

#include <filesystem>
#include <optional>
#include <string>

#include "device_fixture.h"

namespace {

using platform::control::HostPath;

class PathsTest : public DeviceTest {};

TEST_F(PathsTest, HandheldPathsMapUnderTheRootAndEscapesAreRefused) {
    struct Case {
        std::u16string handheld;
        std::optional<std::string> relative;  // nothing: refused
    };
    const Case cases[] = {
        {u"\\Program Files\\Velopis\\trov_glyphs_eng.txt",
         "Program Files/Velopis/trov_glyphs_eng.txt"},
        {u"Program Files\\Velopis\\x.txt", "Program Files/Velopis/x.txt"},
        {u"\\a\\\\b\\.\\c", "a/b/c"},
        {u"\\Программы\\файл.txt", "Программы/файл.txt"},
        {u"\\", ""},
        {u"", std::nullopt},
        {u"\\..\\outside.txt", std::nullopt},
        {u"\\Program Files\\..\\..\\etc\\passwd", std::nullopt},
        {u"\\a\\..", std::nullopt},
        {u"C:\\Windows\\win.ini", std::nullopt},
        {u"\\a\\b:stream", std::nullopt},
        {u"/etc/passwd", std::nullopt},
        {u"\\a/../../b", std::nullopt},
        {u"\\\\server\\share\\f", std::nullopt},
        {u"\\a\\b?.txt", std::nullopt},
        {u"\\a\\b*.txt", std::nullopt},
        {std::u16string(u"\\a\0b", 4), std::nullopt},
        {u"\\a\tb", std::nullopt},
        {std::u16string(u"\\a") + char16_t(0xD800), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handheld.begin(), c.handheld.end()));
        const std::optional<std::filesystem::path> host = HostPath(c.handheld);
        ASSERT_EQ(host.has_value(), c.relative.has_value());
        if (c.relative) {
            const std::filesystem::path base = std::filesystem::absolute(root_);
            EXPECT_EQ(*host, c.relative->empty() ? base : base / *c.relative);
        }
    }
}

TEST_F(PathsTest, ARefusedPathFailsAsAMissingFileWould) {
    // A real file outside the root, that an escaping path would otherwise reach.
    const std::filesystem::path outside =
        root_.parent_path() / (root_.filename().string() + "-out");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    const std::u16string escape =
        u"\\..\\" + std::filesystem::path(outside.filename()).u16string() + u"\\secret.txt";

    EXPECT_EQ(_wfopen(escape.c_str(), u"r"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(_wfopen(escape.c_str(), u"w"), nullptr);
    EXPECT_EQ(GetFileAttributesW(escape.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(CopyFileW(escape.c_str(), u"\\copy.txt", FALSE));
    EXPECT_EQ(GetFileAttributesW(u"\\copy.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(std::filesystem::exists(outside / "secret.txt"));
    std::filesystem::remove_all(outside);
}

TEST_F(PathsTest, ALinkInsideTheRootDoesNotLeadOut) {
    const std::filesystem::path outside = root_.parent_path() / (root_.filename().string() + "-ln");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "f.txt") << "x";
    std::filesystem::create_directory_symlink(outside, root_ / "link");
    std::filesystem::create_directories(root_ / "inside");
    std::filesystem::create_directory_symlink(root_ / "inside", root_ / "good");

    EXPECT_FALSE(HostPath(u"\\link\\f.txt").has_value());
    EXPECT_EQ(GetFileAttributesW(u"\\link\\f.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(HostPath(u"\\good\\f.txt").has_value());
    std::filesystem::remove_all(outside);
}

TEST_F(PathsTest, HostFilesUnderTheRootMapBackToHandheldPaths) {
    EXPECT_EQ(platform::control::HandheldPath(root_ / "Program Files" / "Velopis" / "Velopis.dll"),
              std::u16string(u"\\Program Files\\Velopis\\Velopis.dll"));
    EXPECT_EQ(platform::control::HandheldPath(root_), std::u16string(u"\\"));
    EXPECT_FALSE(platform::control::HandheldPath(root_.parent_path() / "x").has_value());
}

TEST_F(PathsTest, FileOperationsOnHandheldPaths) {
    WriteHostFile("Program Files/Velopis/__trov_glyphs_hard.txt", "#Char r\n1,2;-1,-1;\n");
    EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Velopis"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Velopis\\trov_glyphs_hard.txt"),
              INVALID_FILE_ATTRIBUTES);

    EXPECT_TRUE(CopyFileW(u"\\Program Files\\Velopis\\__trov_glyphs_hard.txt",
                          u"\\Program Files\\Velopis\\trov_glyphs_hard.txt", FALSE));
    EXPECT_EQ(ReadHostFile("Program Files/Velopis/trov_glyphs_hard.txt"), "#Char r\n1,2;-1,-1;\n");
    EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Velopis\\trov_glyphs_hard.txt"),
              FILE_ATTRIBUTE_NORMAL);

    // Overwriting is refused only when asked; a missing source copies nothing.
    WriteHostFile("Program Files/Velopis/trov_glyphs_hard.txt", "changed");
    EXPECT_FALSE(CopyFileW(u"\\Program Files\\Velopis\\__trov_glyphs_hard.txt",
                           u"\\Program Files\\Velopis\\trov_glyphs_hard.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadHostFile("Program Files/Velopis/trov_glyphs_hard.txt"), "changed");
    EXPECT_FALSE(CopyFileW(u"\\Program Files\\Velopis\\missing.txt",
                           u"\\Program Files\\Velopis\\trov_glyphs_hard.txt", FALSE));
    EXPECT_EQ(ReadHostFile("Program Files/Velopis/trov_glyphs_hard.txt"), "changed");
    EXPECT_FALSE(CopyFileW(u"\\Program Files\\Velopis\\__trov_glyphs_hard.txt",
                           u"\\No Such Folder\\x.txt", FALSE));

    EXPECT_TRUE(CreateDirectoryW(u"\\My Documents", nullptr));
    EXPECT_FALSE(CreateDirectoryW(u"\\My Documents", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(u"\\a\\b\\c", nullptr));
    EXPECT_EQ(GetFileAttributesW(u"\\My Documents"), FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
