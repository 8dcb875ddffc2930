// The guide card and the practice view: what the page's card and practice panel show, answered
// at GET /guide and GET /practice.
//
// /guide: the card of the set the panel is writing in, and the gestures' card. The set is the
// one the panel's mode shows (PanelMode: the language, or punctuation while its mark is shown),
// or the digits set after a stroke in the digits zone until the language next changes. Each card
// comes from the set's working glyphs file, read again whenever the file changes (an edit in the
// symbol editor, a restore).
// /practice: the last character written on the panel, recognised again against the working
// strokes files through the one rule by which the tools feed the engine as the panel does: the
// ink the engine saw, the best five candidates of the set and of the gestures with their scores,
// the panel's two limits.
//
// Both answer only GET (405 otherwise) and, with ?known=VERSION naming what the page already
// shows, 204 while nothing changed. They name no file or path: only sets, symbols and points.
//
// Threads: OnScreen and OnPen run on the UI thread (they read the screen, the glyphs files
// through the layer and the settings from the registry; OnPen as each event is injected), the
// answers on the web server's threads.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "guide_card.h"
#include "panel/character_strokes.h"
#include "panel_mode.h"
#include "pen_event.h"
#include "practice_log.h"

namespace httplib {
class Server;
}

namespace device {

// When a file was last written, to read it again only after it changed.
struct FileStamp {
    bool exists = false;
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

struct Answer {
    int status = 200;
    std::string body;  // JSON for 200, a plain reason otherwise
};

class GuideService {
  public:
    GuideService();  // on the UI thread, after the device root is set
    ~GuideService();

    void OnScreen(const std::vector<uint32_t>& pixels);
    void OnPen(const PenEvent& e);

    void InstallRoutes(httplib::Server& server);

    // The answers, apart from HTTP: `known` is the query's value (empty when absent).
    Answer Guide(const std::string& known);
    Answer Practice(const std::string& known);

    // The five sets: Latin, Russian, Number, Punct and the gestures, in this order.
    static constexpr size_t kSets = 5;

  private:
    struct SetFiles {
        const char* name;  // as the page names the set
        const char16_t* glyphs;
        const char16_t* strokes;
        std::filesystem::path glyphsHost, strokesHost;
        FileStamp glyphsStamp;
    };
    struct Reading {
        std::vector<Match_record> own, gestures;  // the set's and the gestures' candidates
        StrokeDecision decision;                  // the panel's, for the stroke
        CharacterProgress progress;               // the character's, once it was decided
    };
    struct LoadedRecognizer {
        FileStamp stamp;
        recognition::Recognizer recognizer;
    };

    void Observe(const std::vector<uint32_t>& pixels);
    void RefreshFiles();
    size_t CurrentSet() const;                       // under mutex_
    Trov_recognizer_impl* RecognizerOf(size_t set);  // under practiceMutex_
    Reading Read(const WrittenCharacter& c);         // under practiceMutex_

    PanelModeReader reader_;
    std::array<SetFiles, kSets> files_;
    std::chrono::steady_clock::time_point lastRefresh_{};
    std::atomic<int> delayMs_{250};

    mutable std::mutex mutex_;
    PanelMode mode_;  // writing: as last seen; language and punct: as the writing view last showed
    bool digitsZone_ = false;  // the last stroke was written in the digits zone
    std::array<std::shared_ptr<const SetDrawings>, kSets> drawings_;
    uint64_t guideVersion_ = 1;  // one more whenever the card to show changes
    size_t shownSet_ = 0;
    uint64_t cachedVersion_ = 0;
    std::string cachedGuide_;

    PracticeLog practice_;
    std::mutex practiceMutex_;
    std::array<LoadedRecognizer, kSets> recognizers_;
    uint64_t practiceVersion_ = 0;
    std::string cachedPractice_;
};

}  // namespace device
