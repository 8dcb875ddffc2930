// The program's start: the platform's start-up, then the graphical entry with the instance.
#include <platform/desktop.h>

int main() {
    return WinMain(platform::StartDesktopProgram(), nullptr, nullptr, SW_SHOWDEFAULT);
}
