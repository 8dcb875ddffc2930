#include "zinnia_peer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "alphabet/alphabet.h"

namespace peer {
namespace {

// The frame every drawing is written in.
constexpr size_t FrameWidth = 102;
constexpr size_t FrameHeight = 80;

// The trainer reports its progress on standard output; the benchmark's report goes there too.
class QuietStdout {
  public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

ZinniaPeer::ZinniaPeer(const GlyphSet& training, const std::filesystem::path& folder) {
    zinnia_trainer_t* trainer = zinnia_trainer_new();
    for (const Drawing& d : DrawingsOf(training)) {
        zinnia_character_t* c = Character(d);
        zinnia_character_set_value(c, sets::Utf8(d.symbol).c_str());
        zinnia_trainer_add(trainer, c);
        zinnia_character_destroy(c);
    }
    const std::string model = (folder / "peer.model").string();
    int trained = 0;
    {
        QuietStdout quiet;
        trained = zinnia_trainer_train(trainer, model.c_str());
    }
    const std::string trainerError = trained ? "" : zinnia_trainer_strerror(trainer);
    zinnia_trainer_destroy(trainer);
    if (!trained) throw std::runtime_error("the peer's trainer failed: " + trainerError);
    recognizer_ = zinnia_recognizer_new();
    if (!zinnia_recognizer_open(recognizer_, model.c_str())) {
        const std::string error = zinnia_recognizer_strerror(recognizer_);
        zinnia_recognizer_destroy(recognizer_);
        throw std::runtime_error("the peer's model does not load: " + error);
    }
}

ZinniaPeer::~ZinniaPeer() {
    zinnia_recognizer_destroy(recognizer_);
}

zinnia_character_t* ZinniaPeer::Character(const Drawing& drawing) const {
    zinnia_character_t* c = zinnia_character_new();
    zinnia_character_set_width(c, FrameWidth);
    zinnia_character_set_height(c, FrameHeight);
    for (size_t s = 0; s < drawing.strokes.size(); ++s) {
        for (recognition::InkPoint p : drawing.strokes[s]) zinnia_character_add(c, s, p.x, p.y);
    }
    return c;
}

std::string ZinniaPeer::Classify(const zinnia_character_t* character) const {
    constexpr size_t candidates = 10;
    zinnia_result_t* result = zinnia_recognizer_classify(recognizer_, character, candidates);
    std::string best =
        result && zinnia_result_size(result) > 0 ? zinnia_result_value(result, 0) : "";
    zinnia_result_destroy(result);
    return best;
}

}  // namespace peer
