/*
 * Supports reading and writing records as JSON by tracking where a read stands, reporting
 * problems, and converting text and numbers. A stack kept per thread holds the path to the current
 * field: PathScope pushes one segment and pops it again, while ReadScope marks where a nested read
 * begins and which list collects its bad fields. The report functions turn that stack into
 * readable text. Scopes must end in the reverse order of their creation, or the path and the
 * restored values no longer match.
 */
#include "engine/json/JsonRecord.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"

namespace engine::json_detail {
namespace {

struct Segment {
    // Only a view: the text it points to must outlive the segment's time on the stack.
    std::string_view name;
    std::size_t index = 0;
    bool isIndex = false;
};

struct Context {
    std::vector<Segment> path;
    std::size_t base = 0;  // path entries below this belong to an outer read
    std::vector<std::string>* badFields = nullptr;
};

Context& Current() {
    // One per thread, so reads running in parallel do not mix their paths.
    thread_local Context context;
    return context;
}

std::string PathText() {
    const auto& c = Current();
    std::string text;
    // The segments items, 2 and name become "items[2].name"; starting at base leaves out the outer
    // read's part.
    for (std::size_t i = c.base; i < c.path.size(); ++i) {
        const auto& s = c.path[i];
        if (s.isIndex) {
            text += '[';
            text += IndexText(s.index);
            text += ']';
        } else {
            if (!text.empty()) text += '.';
            text += s.name;
        }
    }
    return text.empty() ? std::string("(record)") : text;
}

}  // namespace

std::size_t NestingDepth(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escaped character cannot end the string. Of two backslashes before a quote, the
            // second is the escaped one, so that quote does close the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Brackets inside strings do not count: {"a":[1,"["]} has depth 2.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

PathScope::PathScope(std::string_view name) { Current().path.push_back({name, 0, false}); }
PathScope::PathScope(std::size_t index) { Current().path.push_back({{}, index, true}); }
PathScope::~PathScope() { Current().path.pop_back(); }

ReadScope::ReadScope(std::vector<std::string>* badFields)
    : previousBadFields_(Current().badFields), previousDepth_(Current().base) {
    Current().badFields = badFields;
    // With two segments already on the stack, base becomes 2 and the inner read's paths start from
    // its own record.
    Current().base = Current().path.size();
}

ReadScope::~ReadScope() {
    Current().badFields = previousBadFields_;
    Current().base = previousDepth_;
}

void ThrowMismatch(std::string_view expected, const Json& found) {
    throw TypeMismatch("expected " + std::string(expected) + ", found " + found.type_name());
}

void ThrowOutOfRange(std::string_view expected, const Json& found) {
    // An indent of -1 prints the value on a single line.
    throw TypeMismatch("expected " + std::string(expected) + " in range, found " + DumpText(found, -1));
}

void RequireObject(const Json& j) {
    if (!j.is_object()) ThrowMismatch("an object", j);
}

void ReportBadField(std::string_view reason) {
    const std::string path = PathText();
    Log::Warning("JSON Record: field '" + path + "' kept its default: " + std::string(reason));
    // The list is optional; without one the warning in the log is the only trace.
    if (auto* list = Current().badFields) list->push_back(path);
}

void ReportNonFinite() {
    Log::Warning("JSON Record: field '" + PathText() + "' is not a finite number; written as null");
}

void ReportUnreadable(std::string_view reason) {
    Log::Error("JSON Error: text does not hold the expected record: " + std::string(reason));
}

bool ParseText(std::string_view text, Json& out) {
    std::string error;
    // Comments are not enabled here, so text containing them fails, as does nesting beyond
    // MAX_JSON_DEPTH; out is then null.
    if (ParseJson(text, out, error)) return true;
    Log::Error("JSON Error: malformed text: " + error);
    return false;
}

std::string DumpText(const Json& j, int indent) {
    // Invalid UTF-8 in a string must not make a save fail; it is written as U+FFFD.
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string IndexText(std::size_t index) {
    // A 64-bit index has at most 20 digits, so the buffer is large enough.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, index);
    return std::string(buffer, result.ptr);
}

double FloatToJsonNumber(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buffer[32];
    // Widening 0.1f directly gives 0.10000000149011612. Going through its shortest text, "0.1",
    // gives the double 0.1, which prints briefly and narrows to the same float.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
    double shortest = 0;
    auto read = std::from_chars(buffer, written.ptr, shortest);
    // If a step fails or the result does not narrow back to v, plain widening is used, which is
    // exact.
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(shortest) != v)
        return static_cast<double>(v);
    return shortest;
}

bool NarrowToFloat(double d, float& out) {
    // NaN and infinity carry over and count as success; false is kept for finite values too large
    // for a float, and out is then not written.
    if (std::isnan(d) || std::isinf(d)) {
        out = static_cast<float>(d);
        return true;
    }
    constexpr double LARGEST = static_cast<double>(std::numeric_limits<float>::max());
    // Halfway between the largest float and the next power of two: from there on it rounds to infinity.
    const double overflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    if (std::fabs(d) >= overflow) return false;
    // Casting a value beyond float's range is undefined, so the limit is assigned directly:
    // 3.4028235e38 lies just above the largest float and becomes it.
    if (std::fabs(d) > LARGEST)
        out = d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    else
        out = static_cast<float>(d);
    return true;
}

}  // namespace engine::json_detail
