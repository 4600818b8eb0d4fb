#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/json/JsonRecord.h"

// JSON forms of engine values held by game records and data files: a colour is "#RRGGBB" or
// "#RRGGBBAA", a 2-vector is [x, y]. Include this header (in sources only) before the JSON conversions
// of a record that holds one.
class EngineValueJson {
public:
    static std::string ColorToText(const engine::Color& color);
    // False for anything but the two colour forms.
    static bool ColorFromText(std::string_view text, engine::Color& out);
};

namespace nlohmann {

template <>
struct adl_serializer<engine::Color> {
    template <class Json>
    static void to_json(Json& j, const engine::Color& color) {
        j = EngineValueJson::ColorToText(color);
    }
    template <class Json>
    static void from_json(const Json& j, engine::Color& color) {
        if (!j.is_string() || !EngineValueJson::ColorFromText(j.template get_ref<const std::string&>(), color))
            throw engine::json_detail::TypeMismatch("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " +
                                                    j.dump());
    }
};

template <>
struct adl_serializer<engine::Vector2> {
    template <class Json>
    static void to_json(Json& j, const engine::Vector2& v) {
        j = Json::array({engine::json_detail::FloatToJsonNumber(v.x), engine::json_detail::FloatToJsonNumber(v.y)});
    }
    template <class Json>
    static void from_json(const Json& j, engine::Vector2& v) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            throw engine::json_detail::TypeMismatch("expected [x, y], found " + j.dump());
        v = engine::Vector2(j[0].template get<float>(), j[1].template get<float>());
    }
};

}  // namespace nlohmann
