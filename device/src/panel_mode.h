// Which character set the panel is writing in, read from what the panel shows on the screen:
// the input language on its language key ("La" or "Ru") and the punctuation mark in the letters
// zone. The device learns the panel's mode the way its user does, without any call into the
// panel: what the screen shows is what the panel's paint drew from its own state.
#pragma once

#include <cstdint>
#include <vector>

namespace device {

enum class CharacterSet { Latin, Russian, Number, Punct };

struct PanelMode {
    // The writing view is on the screen with its language label; when false (the keyboard view,
    // a dialog over the panel, a label not yet repainted) the other fields say nothing.
    bool writing = false;
    CharacterSet language = CharacterSet::Latin;  // Latin or Russian
    bool punct = false;                           // the next character is punctuation
};

class PanelModeReader {
  public:
    // Draws the two language labels as the panel draws them (the layer's text, the label's
    // rectangle), to recognise them on the screen later. On the UI thread.
    PanelModeReader();

    // The mode shown by a composed screen (row-major, 240 by 320, the panel at the bottom).
    PanelMode Read(const std::vector<uint32_t>& screen) const;

  private:
    std::vector<bool> latin_;  // dark pixels of the label cell, row by row
    std::vector<bool> russian_;
};

}  // namespace device
