#include "guide_service.h"

#include <httplib.h>
#include <panel/key_maps.h>
#include <platform/control/clock.h>
#include <platform/control/device.h>
#include <platform/control/screen.h>
#include <platform/text.h>
#include <settings/charsets.h>
#include <settings/settings_store.h>

#include <fstream>
#include <sstream>

namespace device {
namespace {

using nlohmann::json;

constexpr size_t kGestures = 4;
constexpr size_t kShownCandidates = 5;
// How often the glyphs and strokes files and the recognition delay are looked at again.
constexpr std::chrono::milliseconds kRefreshPeriod{250};

const char* const kSetNames[GuideService::kSets] = {"Latin", "Russian", "Number", "Punct",
                                                    "Gestures"};
constexpr int32_t kCharsetIds[GuideService::kSets] = {Latin, Russian, Number, Punct, HardCore};

const CharsetEntry* EntryOf(int32_t id) {
    for (const CharsetEntry& e : CharsetTable)
        if (e.CharsetId == id) return &e;
    return nullptr;
}

std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// "?known=N": a version the page has; anything else names none.
uint64_t KnownVersion(const std::string& v) {
    if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoull(v);
}

std::string Symbol(WCHAR code) {
    return platform::Utf8FromWide(std::u16string(1, code));
}

const char* GestureAction(WCHAR code) {
    switch (code) {
        case u'r':
            return "Enter";
        case u's':
            return "space";
        case u'b':
            return "backspace";
        case u'l':
            return "language";
        case u'p':
            return "punctuation";
        case u'h':
            return "case";
        default:
            return nullptr;
    }
}

json Candidates(const std::vector<Match_record>& records, int32_t limit, bool gestures) {
    json out = json::array();
    for (size_t i = 0; i < records.size() && i < kShownCandidates; ++i) {
        const Match_record& r = records[i];
        json c = {{"symbol", Symbol(r.code)},
                  {"score", r.score},
                  {"within_limit", gestures ? r.score < limit : r.score <= limit}};
        if (gestures)
            if (const char* action = GestureAction(r.code)) c["action"] = action;
        out.push_back(std::move(c));
    }
    return out;
}

json Points(const std::vector<recognition::InkPoint>& ink) {
    json out = json::array();
    for (recognition::InkPoint p : ink) {
        const recognition::InkPoint seen = recognition::AsPenDelivers(p);
        out.push_back({seen.x, seen.y});
    }
    return out;
}

FileStamp StampOf(const std::filesystem::path& path) {
    std::error_code ec;
    FileStamp s;
    s.time = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    s.size = std::filesystem::file_size(path, ec);
    if (ec) return {};
    s.exists = true;
    return s;
}

BestResult Best(const std::vector<Match_record>& records) {
    return records.empty() ? BestResult{} : BestResult{records[0].code, records[0].score};
}

json Verdict(const StrokeDecision& d, const std::vector<Match_record>& own) {
    switch (d.kind) {
        case StrokeDecision::Gesture: {
            const char* action = GestureAction(d.gesture);
            return {{"kind", "gesture"},
                    {"symbol", Symbol(d.gesture)},
                    {"text", action ? std::string("the ") + action + " gesture"
                                    : "the gesture set's “" + Symbol(d.gesture) + "”"}};
        }
        case StrokeDecision::Character:
            return {{"kind", "character"},
                    {"symbol", Symbol(WCHAR(d.character))},
                    {"text", "“" + Symbol(WCHAR(d.character)) + "”"}};
        default:
            return {{"kind", "nothing"},
                    {"text", own.empty() ? "nothing: the set found no candidate"
                                         : "nothing: the best score is above " +
                                               std::to_string(CharacterScoreLimit)}};
    }
}

}  // namespace

GuideService::GuideService() {
    BuildKeyMaps();  // the panel's decision looks letters up in them
    for (size_t i = 0; i < kSets; ++i) {
        SetFiles& f = files_[i];
        f.name = kSetNames[i];
        if (const CharsetEntry* e = EntryOf(kCharsetIds[i])) {
            f.glyphs = e->GlyphsFile;
            f.strokes = e->StrokesFile;
        } else {
            f.glyphs = HardCoreGlyphsFile;
            f.strokes = HardCoreStrokesFile;
        }
        f.glyphsHost = platform::control::HostPath(f.glyphs).value_or(std::filesystem::path());
        f.strokesHost = platform::control::HostPath(f.strokes).value_or(std::filesystem::path());
    }
    RefreshFiles();
}

GuideService::~GuideService() = default;

void GuideService::OnScreen(const std::vector<uint32_t>& pixels) {
    Observe(pixels);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRefresh_ < kRefreshPeriod) return;
    lastRefresh_ = now;
    RefreshFiles();
}

void GuideService::Observe(const std::vector<uint32_t>& pixels) {
    const PanelMode seen = reader_.Read(pixels);
    std::lock_guard lock(mutex_);
    // The language and the punctuation mode are kept while the writing view is away.
    mode_.writing = seen.writing;
    if (!seen.writing) return;
    if (seen.language != mode_.language) digitsZone_ = false;
    mode_ = seen;
    const size_t set = CurrentSet();
    if (set != shownSet_) shownSet_ = set, ++guideVersion_;
}

void GuideService::RefreshFiles() {
    SettingsRecord settings;
    LoadSettings(settings);
    delayMs_ = int(std::min<DWORD>(settings.Delay, 3600000));
    for (size_t i = 0; i < kSets; ++i) {
        SetFiles& f = files_[i];
        const FileStamp stamp = StampOf(f.glyphsHost);
        if (stamp == f.glyphsStamp && drawings_[i]) continue;
        f.glyphsStamp = stamp;
        auto drawings = std::make_shared<const SetDrawings>(ReadSetDrawings(
            f.glyphs, stamp.exists ? ReadHostFile(f.glyphsHost) : std::string(), !stamp.exists));
        std::lock_guard lock(mutex_);
        drawings_[i] = std::move(drawings);
        if (i == shownSet_ || i == kGestures) ++guideVersion_;
    }
}

void GuideService::OnPen(const PenEvent& e) {
    // Everything injected before has been handled and painted: the screen shows the mode this
    // pen-down meets.
    if (e.action == PenAction::Down) Observe(platform::control::ScreenPixels());
    PanelMode mode;
    {
        std::lock_guard lock(mutex_);
        mode = mode_;
    }
    // Whether a stroke continues the character depends on what the panel decided for the last.
    const auto afterStroke = [this](const WrittenCharacter& c) {
        std::lock_guard lock(practiceMutex_);
        return Read(c).progress;
    };
    const std::optional<CharacterSet> began =
        practice_.Record(e, mode, std::chrono::milliseconds(delayMs_.load()),
                         PracticeLog::Time(platform::control::Now()), afterStroke);
    if (!began) return;
    std::lock_guard lock(mutex_);
    digitsZone_ = *began == CharacterSet::Number;
    const size_t set = CurrentSet();
    if (set != shownSet_) shownSet_ = set, ++guideVersion_;
}

size_t GuideService::CurrentSet() const {
    if (mode_.punct) return size_t(CharacterSet::Punct);
    if (digitsZone_) return size_t(CharacterSet::Number);
    return size_t(mode_.language);
}

Answer GuideService::Guide(const std::string& known) {
    std::shared_ptr<const SetDrawings> card, gestures;
    uint64_t version = 0;
    size_t set = 0;
    {
        std::lock_guard lock(mutex_);
        if (KnownVersion(known) == guideVersion_) return {204, {}};
        if (cachedVersion_ == guideVersion_) return {200, cachedGuide_};
        card = drawings_[shownSet_], gestures = drawings_[kGestures];
        version = guideVersion_, set = shownSet_;
    }
    // Built outside the lock, which the UI thread takes at every look at the screen.
    json shown = CardJson(*card);
    shown["set"] = files_[set].name;
    const json doc = {
        {"version", version}, {"card", std::move(shown)}, {"gestures", CardJson(*gestures)}};
    std::string body = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    if (version > cachedVersion_) cachedGuide_ = body, cachedVersion_ = version;
    return {200, std::move(body)};
}

Trov_recognizer_impl* GuideService::RecognizerOf(size_t set) {
    LoadedRecognizer& r = recognizers_[set];
    const FileStamp stamp = StampOf(files_[set].strokesHost);
    if (!r.recognizer || !(stamp == r.stamp)) {
        r.recognizer = recognition::LoadRecognizer(
            stamp.exists ? ReadHostFile(files_[set].strokesHost) : std::string());
        r.stamp = stamp;
    }
    return r.recognizer.get();
}

GuideService::Reading GuideService::Read(const WrittenCharacter& c) {
    Reading r;
    r.own = recognition::MatchDrawing(RecognizerOf(size_t(c.set)), c.setInk);
    r.gestures = recognition::MatchDrawing(RecognizerOf(kGestures), c.gestureInk);
    // The panel's own decision, in the modes the screen showed (the case mode left out: it
    // changes only how a letter is sent, not which one).
    StrokeModes modes = c.modes;
    r.progress = c.progress;
    r.decision = FinishStroke(modes, r.progress, {Best(r.gestures), Best(r.own)},
                              [&](int32_t charset) {
                                  for (size_t set = 0; set < kSets; ++set)
                                      if (kCharsetIds[set] == charset && !c.laterInk.empty())
                                          return Best(recognition::MatchDrawing(RecognizerOf(set),
                                                                                c.laterInk));
                                  return BestResult{};
                              });
    return r;
}

Answer GuideService::Practice(const std::string& known) {
    const std::optional<WrittenCharacter> last = practice_.Last();
    const uint64_t version = last ? last->version : 0;
    if (KnownVersion(known) == version && version != 0) return {204, {}};
    std::lock_guard lock(practiceMutex_);
    if (!last) return {200, json{{"version", 0}}.dump()};
    if (practiceVersion_ != version) {
        const size_t set = size_t(last->set);
        const Reading r = Read(*last);
        json doc = {
            {"version", version},
            {"set", files_[set].name},
            {"continued", last->continued},
            {"ink", Points(last->setInk)},
            {"candidates", Candidates(r.own, CharacterScoreLimit, false)},
            {"gestures", Candidates(r.gestures, GestureScoreLimit, true)},
            {"limits", {{"gesture", GestureScoreLimit}, {"character", CharacterScoreLimit}}},
            {"verdict", Verdict(r.decision, r.own)}};
        cachedPractice_ = doc.dump(-1, ' ', false, json::error_handler_t::replace);
        practiceVersion_ = version;
    }
    return {200, cachedPractice_};
}

void GuideService::InstallRoutes(httplib::Server& server) {
    const auto reply = [](httplib::Response& res, const Answer& a) {
        res.status = a.status;
        if (a.status == 200) res.set_content(a.body, "application/json; charset=utf-8");
    };
    server.Get("/guide", [this, reply](const httplib::Request& req, httplib::Response& res) {
        reply(res, Guide(req.get_param_value("known")));
    });
    server.Get("/practice", [this, reply](const httplib::Request& req, httplib::Response& res) {
        reply(res, Practice(req.get_param_value("known")));
    });
    const auto refuse = [](const httplib::Request&, httplib::Response& res) {
        res.status = 405;
        res.set_header("Allow", "GET, HEAD");
        res.set_content("only GET is answered here\n", "text/plain; charset=utf-8");
    };
    for (const char* path : {"/guide", "/practice"}) {
        server.Post(path, refuse);
        server.Put(path, refuse);
        server.Delete(path, refuse);
        server.Patch(path, refuse);
        server.Options(path, refuse);
    }
}

}  // namespace device
