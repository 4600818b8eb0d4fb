#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The deepest nesting of arrays and objects accepted from a file, a download or a stored value. No
// record, setting or board nests beyond a handful of levels, while copying, printing and reading a
// document recurse once per level: deeper text is refused while it is parsed, before anything walks it.
constexpr int MAX_JSON_DEPTH = 64;

namespace json_detail {
struct TooDeep {};
}  // namespace json_detail

// Parses text into out, refusing nesting deeper than MAX_JSON_DEPTH. Returns false with the reason in
// error (out left null) when the text is not JSON or nests too deep; comments are allowed when asked.
template <class J>
bool ParseJson(std::string_view text, J& out, std::string& error, bool allowComments = false) {
    auto refuseDeep = [](int depth, typename J::parse_event_t event, J&) {
        // depth counts the arrays and objects that enclose the one starting here
        if ((event == J::parse_event_t::object_start || event == J::parse_event_t::array_start) &&
            depth >= MAX_JSON_DEPTH)
            throw json_detail::TooDeep{};
        return true;
    };
    try {
        out = J::parse(text.begin(), text.end(), refuseDeep, true, allowComments);
        return true;
    } catch (const json_detail::TooDeep&) {
        error = "arrays or objects nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
    } catch (const typename J::exception& e) {
        error = e.what();
    }
    out = J();
    return false;
}

}  // namespace engine
