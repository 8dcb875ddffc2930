#include "pen_batch.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace device {
namespace {

using nlohmann::json;

// Positions may lie a little outside the screen while the pointer is captured (a stroke that
// leaves the canvas); they are clamped to the screen so the device sees an edge point.
constexpr double kSlack = 64;

bool ReadCoordinate(const json& value, double limit, double& out) {
    if (!value.is_number()) return false;
    double v = value.get<double>();
    if (!std::isfinite(v) || v < -kSlack || v > limit + kSlack) return false;
    out = std::fmin(std::fmax(v, 0.0), limit - 1e-6);
    return true;
}

std::optional<PenAction> ReadAction(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& s = value.get_ref<const std::string&>();
    if (s == "down") return PenAction::Down;
    if (s == "move") return PenAction::Move;
    if (s == "up") return PenAction::Up;
    return std::nullopt;
}

}  // namespace

PenBatchResult ParsePenBatch(std::string_view body, const PenBatchLimits& limits) {
    json doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return {{}, "the body is not a JSON object"};
    auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) return {{}, "\"events\" must be an array"};
    if (events->size() > limits.max_events) return {{}, "too many events in one request"};
    PenBatchResult result;
    const double width = limits.screen_width, height = limits.screen_height;
    for (const json& e : *events) {
        PenEvent event;
        if (!e.is_object()) return {{}, "an event must be an object"};
        auto action = e.contains("type") ? ReadAction(e["type"]) : std::nullopt;
        if (!action) return {{}, "an event needs \"type\": down, move or up"};
        event.action = *action;
        if (!e.contains("t") || !e["t"].is_number() || !std::isfinite(e["t"].get<double>()))
            return {{}, "an event needs a finite \"t\""};
        event.time_ms = e["t"].get<double>();
        if (!e.contains("x") || !e.contains("y") ||
            !ReadCoordinate(e["x"], width, event.position.x) ||
            !ReadCoordinate(e["y"], height, event.position.y))
            return {{}, "an event needs \"x\" and \"y\" on the screen"};
        if (e.contains("samples")) {
            const json& samples = e["samples"];
            if (!samples.is_array() || samples.size() > limits.max_samples_per_event)
                return {{}, "\"samples\" must be an array of at most the sample limit"};
            for (const json& s : samples) {
                PenSample sample;
                if (!s.is_array() || s.size() != 2 || !ReadCoordinate(s[0], width, sample.x) ||
                    !ReadCoordinate(s[1], height, sample.y))
                    return {{}, "a sample must be [x, y] on the screen"};
                event.samples.push_back(sample);
            }
        }
        result.events.push_back(std::move(event));
    }
    return result;
}

}  // namespace device
