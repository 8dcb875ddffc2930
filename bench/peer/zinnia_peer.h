// The peer recogniser (Debian's libzinnia, an SVM classifier), used only through its public C
// interface: trained with its own trainer and default parameters on a glyphs set, then asked to
// classify drawings.
#pragma once

#include <zinnia.h>

#include <filesystem>
#include <string>

#include "glyphs/glyph_set.h"
#include "held_out.h"

namespace peer {

class ZinniaPeer {
  public:
    // Trains on every drawing of the set (its pen strokes kept apart, as the peer expects them)
    // into a model file in `folder`. Throws std::runtime_error when training or loading fails.
    ZinniaPeer(const GlyphSet& training, const std::filesystem::path& folder);
    ~ZinniaPeer();
    ZinniaPeer(const ZinniaPeer&) = delete;
    ZinniaPeer& operator=(const ZinniaPeer&) = delete;

    // The drawing in the peer's form, made once per drawing outside any timing.
    zinnia_character_t* Character(const Drawing& drawing) const;
    // Classifies and frees the result: the best value's UTF-8 text ("" for none).
    std::string Classify(const zinnia_character_t* character) const;

  private:
    zinnia_recognizer_t* recognizer_ = nullptr;
};

}  // namespace peer
