// Any bytes given as a template: the parser stays within them and either refuses them or gives
// a template whose every control has a class and sizes in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so reading one byte past the input is caught.
    std::vector<char> bytes(data, data + size);
    auto result = platform::dialogs::ParseDialogTemplate(bytes.data(), bytes.size());
    if (result.dialog) {
        if (result.dialog->cx < 0 || result.dialog->cy < 0) std::abort();
        for (const auto& c : result.dialog->controls)
            if (c.class_name.empty() || c.cx < 0 || c.cy < 0) std::abort();
    } else if (result.error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
