#include <platform/control/inspection.h>
#include <platform/control/debug_output.h>
#include <platform/control/device.h>
#include <platform/control/message_boxes.h>
#include <platform/control/registry.h>
#include <platform/module.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/window.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "device_fixture.h"

namespace {

using platform::control::DebugOutput;

const char16_t kModulePath[] = u"\\Program Files\\Velopis\\Velopis.dll";

class ModuleTest : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // What the installation does: the built library copied under its handheld name.
        std::filesystem::create_directories(root_ / "Program Files" / "Velopis");
        std::filesystem::copy_file(TEST_MODULE_FILE, root_ / "Program Files/Velopis/Velopis.dll");
    }
    std::string Resource(const char* name) {
        std::ifstream in(std::string(TEST_RESOURCES_DIR) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(ModuleTest, DllMainIsCalledOnceOnLoadAndOnceOnUnload) {
    HMODULE first = LoadLibraryW(kModulePath);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DebugOutput(), std::vector<std::u16string>{u"attach with resources"});
    HMODULE second = LoadLibraryW(kModulePath);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(DebugOutput().size(), 1u);  // neither a second attach nor a detach yet
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(DebugOutput(),
              (std::vector<std::u16string>{u"attach with resources", u"detach with resources"}));
    EXPECT_FALSE(FreeLibrary(first));
}

TEST_F(ModuleTest, ARefusedAttachFailsTheLoad) {
    platform::control::WriteRegistryDword(HKEY_CURRENT_USER, u"Test", u"RefuseAttach", 1);
    EXPECT_EQ(LoadLibraryW(kModulePath), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(DebugOutput(), std::vector<std::u16string>{u"attach with resources"});
}

TEST_F(ModuleTest, MissingOrRefusedModulesDoNotLoad) {
    for (const char16_t* path : {u"\\Program Files\\Velopis\\Missing.dll",
                                 u"\\Program Files\\..\\..\\lib\\libc.so.6", u"/lib/libc.so.6"}) {
        EXPECT_EQ(LoadLibraryW(path), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    }
    EXPECT_TRUE(DebugOutput().empty());
}

TEST_F(ModuleTest, ExportsNamesAndResources) {
    HMODULE module = LoadLibraryW(kModulePath);
    ASSERT_NE(module, nullptr);
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "TestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    // dlsym would find the platform's functions through the module's dependencies; an export
    // of the module is only its own.
    EXPECT_NE(GetProcAddress(module, "DllMain"), nullptr);

    char name[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(module, name, MAX_PATH),
              std::char_traits<char16_t>::length(kModulePath));
    EXPECT_STREQ(name, "\\Program Files\\Velopis\\Velopis.dll");
    char small[8];
    EXPECT_EQ(GetModuleFileNameA(module, small, 8), 8u);
    EXPECT_STREQ(small, "\\Progra");

    struct Case {
        int id;
        LPCWSTR type;
        const char* file;  // nothing: not found
    };
    const Case cases[] = {
        {102, RT_BITMAP, "two_by_two.bmp"}, {103, RT_DIALOG, "dialog.bin"},
        {200, RT_DIALOG, "empty.bin"},      {103, RT_BITMAP, nullptr},
        {102, RT_DIALOG, nullptr},          {104, RT_BITMAP, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(c.id), c.type);
        ASSERT_EQ(found != nullptr, c.file != nullptr);
        if (found == nullptr) continue;
        const std::string expected = Resource(c.file);
        const void* bytes = LockResource(LoadResource(module, found));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::memcmp(bytes, expected.data(), expected.size()), 0);
    }
    // The program itself carries none, and names given as text are not resources of ours.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(102), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceW(module, u"PANEL", RT_BITMAP), nullptr);
    FreeLibrary(module);
    // Unloaded, its resources are gone with it.
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(102), RT_BITMAP), nullptr);
}

TEST_F(ModuleTest, AResetUnloadsModules) {
    ASSERT_NE(LoadLibraryW(kModulePath), nullptr);
    platform::control::ResetDevice(root_);
    // The detach is recorded before the reset clears the record, so a new load attaches again.
    ASSERT_NE(LoadLibraryW(kModulePath), nullptr);
    EXPECT_EQ(DebugOutput(), std::vector<std::u16string>{u"attach with resources"});
}

TEST_F(ModuleTest, EndingTheProcessDetachesModules) {
    const ChildResult child = RunInChild([] {
        platform::control::SetDebugOutputToStderr(true);
        platform::control::SetMessageBoxResponder(
            [](const platform::control::MessageBoxRecord&) { return IDOK; });
        if (LoadLibraryW(kModulePath) == nullptr) _exit(100);
        platform::ExitOutOfMemory();
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(child.stderr_text, "attach with resources\ndetach with resources\n");
}

}  // namespace
