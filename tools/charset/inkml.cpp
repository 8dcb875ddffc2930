#include "charset/inkml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <platform/dialog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include "charset/host_files.h"

namespace charset_tool {

namespace {

constexpr const char* InkNamespace = "http://www.w3.org/2003/InkML";
constexpr const char* XmlNamespace = "http://www.w3.org/XML/1998/namespace";

const xmlChar* X(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

bool Named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string Attribute(const xmlNode* node, const char* name, const char* ns = nullptr) {
    xmlChar* value = ns ? xmlGetNsProp(node, X(name), X(ns)) : xmlGetProp(node, X(name));
    if (!value && ns) value = xmlGetProp(node, X(name));  // id without its xml: prefix
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

std::string Content(const xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

using Trace = std::vector<std::pair<double, double>>;

// The points of a <trace>: comma-separated points of space-separated channel values, each value
// possibly prefixed by ! (explicit), ' (difference) or " (second difference); a prefix stays in
// force for the channel's later values until another one is given.
Trace ParseTrace(const std::string& text) {
    Trace points;
    enum Mode { Explicit, Difference, SecondDifference };
    struct Channel {
        Mode mode = Explicit;
        double value = 0, velocity = 0;
    };
    Channel channels[2];
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find(',', pos), text.size());
        const std::string point = text.substr(pos, end - pos);
        pos = end + 1;
        size_t i = 0;
        int channel = 0;
        double xy[2] = {0, 0};
        bool any = false;
        while (i < point.size() && channel < 2) {
            while (i < point.size() && std::isspace(static_cast<unsigned char>(point[i]))) ++i;
            if (i >= point.size()) break;
            Channel& c = channels[channel];
            if (point[i] == '!')
                c.mode = Explicit, ++i;
            else if (point[i] == '\'')
                c.mode = Difference, ++i;
            else if (point[i] == '"')
                c.mode = SecondDifference, ++i;
            char* after = nullptr;
            const double v = std::strtod(point.c_str() + i, &after);
            const size_t used = after - (point.c_str() + i);
            if (used == 0)
                throw std::runtime_error("a trace value is not a number: '" + point + "'");
            i += used;
            if (c.mode == Explicit) {
                c.velocity = v - c.value;
                c.value = v;
            } else if (c.mode == Difference) {
                c.velocity = v;
                c.value += v;
            } else {
                c.velocity += v;
                c.value += c.velocity;
            }
            xy[channel++] = c.value;
            any = true;
        }
        if (any) {
            if (channel < 2) throw std::runtime_error("a trace point has no y: '" + point + "'");
            points.emplace_back(xy[0], xy[1]);
        }
        if (end == text.size()) break;
    }
    return points;
}

struct Drawing {
    WCHAR symbol;
    std::vector<Trace> traces;
};

struct Walker {
    std::map<std::string, const xmlNode*> tracesById;
    std::vector<Drawing> drawings;
    std::vector<std::string>& skipped;

    void CollectIds(const xmlNode* node) {
        for (const xmlNode* n = node; n; n = n->next) {
            if (Named(n, "trace")) {
                const std::string id = Attribute(n, "id", XmlNamespace);
                if (!id.empty()) tracesById[id] = n;
            }
            CollectIds(n->children);
        }
    }

    void AddView(const xmlNode* view, std::vector<Trace>& traces) {
        std::string ref = Attribute(view, "traceDataRef");
        if (!ref.empty() && ref[0] == '#') ref.erase(0, 1);
        if (!ref.empty()) {
            auto found = tracesById.find(ref);
            if (found == tracesById.end())
                skipped.push_back("traceView refers to a missing trace '" + ref + "'");
            else
                traces.push_back(ParseTrace(Content(found->second)));
        }
        for (const xmlNode* n = view->children; n; n = n->next)
            if (Named(n, "traceView")) AddView(n, traces);
    }

    static std::string Label(const xmlNode* group) {
        std::string any;
        for (const xmlNode* n = group->children; n; n = n->next) {
            if (!Named(n, "annotation")) continue;
            if (Attribute(n, "type") == "truth") return Trim(Content(n));
            if (any.empty()) any = Trim(Content(n));
        }
        return any;
    }

    void Visit(const xmlNode* node, const std::string& inherited) {
        for (const xmlNode* n = node; n; n = n->next) {
            if (Named(n, "traceGroup")) {
                const std::string own = Label(n);
                const std::string label = own.empty() ? inherited : own;
                std::vector<Trace> traces;
                for (const xmlNode* c = n->children; c; c = c->next) {
                    if (Named(c, "trace")) traces.push_back(ParseTrace(Content(c)));
                    if (Named(c, "traceView")) AddView(c, traces);
                }
                if (!traces.empty()) Add(label, std::move(traces));
                Visit(n->children, label);
            } else if (n->type == XML_ELEMENT_NODE && !Named(n, "trace") &&
                       !Named(n, "annotation")) {
                Visit(n->children, inherited);
            }
        }
    }

    void Add(const std::string& label, std::vector<Trace> traces) {
        const std::u16string symbol = Utf16(label);
        if (symbol.size() != 1) {
            skipped.push_back(label.empty() ? "a traceGroup without an annotation"
                                            : "the label '" + label + "' is not one character");
            return;
        }
        drawings.push_back({symbol[0], std::move(traces)});
    }
};

// Can an annotation carry the symbol and give it back? XML 1.0 has no form at all, not even a
// character reference, for most control characters, for lone surrogates and for U+FFFE and
// U+FFFF; white space would be trimmed away on reading.
bool XmlCanHold(WCHAR symbol) {
    return (symbol > 0x20 && symbol < 0xD800) || (symbol >= 0xE000 && symbol <= 0xFFFD);
}

int32_t Rounded(double v) {
    if (!(v > -2147483000.0 && v < 2147483000.0))
        throw std::runtime_error("a coordinate is out of range");
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

InkmlImport ReadInkml(const std::string& xml, bool fit, bool lowercase, GlyphSet& set) {
    if (xml.size() > 1u << 30) throw std::runtime_error("too large for an InkML document");
    // No network, no entity substitution: the document is data, not instructions.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "ink.inkml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) throw std::runtime_error("not a well-formed XML document");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !Named(root, "ink")) throw std::runtime_error("not an InkML document (no <ink>)");

    InkmlImport result;
    Walker walker{{}, {}, result.skipped};
    walker.CollectIds(root);
    walker.Visit(root->children, "");

    for (Drawing& d : walker.drawings) {
        if (lowercase) CharLowerBuffW(&d.symbol, 1);
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool any = false;
        for (const Trace& t : d.traces)
            for (auto [x, y] : t) {
                if (!any) minX = maxX = x, minY = maxY = y, any = true;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        if (!any) {
            result.skipped.push_back("a drawing of '" + Utf8(d.symbol) + "' without points");
            continue;
        }
        // Fitting keeps proportions and centres the drawing in the frame's 0..101 by 0..79.
        double scale = 1, dx = 0, dy = 0;
        if (fit) {
            const double w = maxX - minX, h = maxY - minY;
            scale = std::min(w > 0 ? 101.0 / w : 1e9, h > 0 ? 79.0 / h : 1e9);
            if (scale == 1e9) scale = 1;
            dx = (101.0 - w * scale) / 2 - minX * scale;
            dy = (79.0 - h * scale) / 2 - minY * scale;
        }
        std::vector<GlyphEntry> entries;
        for (const Trace& t : d.traces) {
            if (t.empty()) continue;
            if (!entries.empty()) entries.push_back(GlyphSeparator);
            for (auto [x, y] : t) {
                const GlyphEntry file{Rounded(x * scale + dx), Rounded(y * scale + dy)};
                if (IsGlyphEnd(file) || IsGlyphSeparator(file))
                    throw std::runtime_error("a point of '" + Utf8(d.symbol) +
                                             "' has x -1 or -2, which a glyphs file cannot hold; "
                                             "--fit moves drawings into the frame");
                if (!IsGlyphEntryInBounds(file))
                    throw std::runtime_error(
                        "a point of '" + Utf8(d.symbol) + "' lies beyond " +
                        std::to_string(GlyphCoordinateLimit) +
                        ", farther than a glyphs file holds; --fit moves drawings into the frame");
                entries.push_back({ShiftCoordinate(file.x, GlyphFrameLeft),
                                   ShiftCoordinate(file.y, GlyphFrameTop)});
            }
        }
        if (entries.size() > static_cast<size_t>(GlyphCapacity - 1)) {
            result.skipped.push_back("a drawing of '" + Utf8(d.symbol) + "' with more than " +
                                     std::to_string(GlyphCapacity - 1) + " entries");
            continue;
        }
        entries.push_back(GlyphEnd);
        Glyph glyph = AllocateGlyph(entries.size());
        std::copy(entries.begin(), entries.end(), glyph.get());
        set.Glyphs.push_back(std::move(glyph));
        set.GlyphSymbols.push_back(d.symbol);
        set.Symbols.insert(d.symbol);
        ++result.drawings;
    }
    return result;
}

std::string WriteInkml(const GlyphSet& set) {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlNewDoc(X("1.0")), xmlFreeDoc);
    xmlNode* ink = xmlNewNode(nullptr, X("ink"));
    xmlDocSetRootElement(doc.get(), ink);
    xmlSetNs(ink, xmlNewNs(ink, X(InkNamespace), nullptr));
    xmlNode* definitions = xmlNewChild(ink, nullptr, X("definitions"), nullptr);
    xmlNode* context = xmlNewChild(definitions, nullptr, X("context"), nullptr);
    xmlNewNsProp(context, xmlSearchNs(doc.get(), context, X("xml")), X("id"), X("glyphFrame"));
    xmlNode* format = xmlNewChild(context, nullptr, X("traceFormat"), nullptr);
    for (const char* name : {"X", "Y"}) {
        xmlNode* channel = xmlNewChild(format, nullptr, X("channel"), nullptr);
        xmlNewProp(channel, X("name"), X(name));
        xmlNewProp(channel, X("type"), X("integer"));
    }

    auto symbol = set.GlyphSymbols.begin();
    size_t number = 0;
    for (const Glyph& glyph : set.Glyphs) {
        ++number;
        if (!XmlCanHold(*symbol)) {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(*symbol));
            throw std::runtime_error("drawing " + std::to_string(number) + " is of the symbol U+" +
                                     code + ", which an InkML (XML) document cannot hold");
        }
        xmlNode* group = xmlNewChild(ink, nullptr, X("traceGroup"), nullptr);
        xmlNode* annotation =
            xmlNewTextChild(group, nullptr, X("annotation"), X(Utf8(*symbol++).c_str()));
        xmlNewProp(annotation, X("type"), X("truth"));
        for (const std::vector<GlyphEntry>& stroke : GlyphStrokes(glyph.get())) {
            if (stroke.empty()) continue;  // an InkML trace holds at least one point
            std::string trace;
            for (const GlyphEntry& p : stroke) {
                if (!trace.empty()) trace += ", ";
                trace += std::to_string(p.x) + " " + std::to_string(p.y);
            }
            xmlNode* t = xmlNewTextChild(group, nullptr, X("trace"), X(trace.c_str()));
            xmlNewProp(t, X("contextRef"), X("#glyphFrame"));
        }
    }
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
    std::string out(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return out;
}

}  // namespace charset_tool
