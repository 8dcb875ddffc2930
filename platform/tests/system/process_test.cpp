#include <platform/control/debug_output.h>
#include <platform/control/message_boxes.h>
#include <platform/file.h>
#include <platform/process.h>
#include <platform/window.h>

#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "device_fixture.h"

namespace {

using namespace platform::control;

class ProcessTest : public DeviceTest {};

TEST_F(ProcessTest, OutOfMemoryShowsItsBoxAndEndsWithStatusOne) {
    const ChildResult child = RunInChild([] {
        SetMessageBoxResponder([](const MessageBoxRecord& box) {
            // The box as the rule shows it, reported to the parent through stderr.
            const std::string text(box.text.begin(), box.text.end());
            const std::string caption(box.caption.begin(), box.caption.end());
            std::fprintf(stderr, "%s|%d|%s|%u", text.c_str(), box.owner == nullptr, caption.c_str(),
                         box.flags);
            return IDOK;
        });
        platform::ExitOutOfMemory();
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, 1);
    // The caption is the one a box without caption gets.
    std::u16string defaultCaption;
    SetMessageBoxResponder([&](const MessageBoxRecord& box) {
        defaultCaption = box.caption;
        return IDOK;
    });
    MessageBoxW(nullptr, u"x", nullptr, MB_OK);
    EXPECT_EQ(child.stderr_text, "out of memory|1|" +
                                     std::string(defaultCaption.begin(), defaultCaption.end()) +
                                     "|" + std::to_string(MB_OK));
}

TEST_F(ProcessTest, DebugOutputIsRecordedAndWrittenToStderrOnlyWhenAsked) {
    for (const bool toStderr : {false, true}) {
        SCOPED_TRACE(toStderr);
        const ChildResult child = RunInChild([toStderr] {
            SetDebugOutputToStderr(toStderr);
            OutputDebugStringW(u"Failed to create the CLSID key");
            OutputDebugStringW(u"Ошибка\n");
            OutputDebugStringW(nullptr);
            const bool recorded =
                DebugOutput() ==
                std::vector<std::u16string>{u"Failed to create the CLSID key", u"Ошибка\n"};
            std::fflush(stderr);
            _exit(recorded ? 0 : 1);
        });
        EXPECT_TRUE(child.exited);
        EXPECT_EQ(child.status, 0);
        EXPECT_EQ(child.stderr_text, toStderr ? "Failed to create the CLSID key\nОшибка\n" : "");
    }
}

TEST_F(ProcessTest, TheLastErrorIsKeptPerThread) {
    EXPECT_EQ(_wfopen(u"\\missing.txt", u"r"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    DWORD seen = 1;
    std::thread([&] { seen = GetLastError(); }).join();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

}  // namespace
