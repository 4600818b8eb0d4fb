#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonRecordFwd.h"

// Plain records as JSON objects: fields are written in declaration order, absent members keep the
// record's defaults, unknown members are ignored, and a member of the wrong type keeps its field's
// default (logged) while the other fields load. Place it after the struct, in the struct's namespace:
//     struct RewardUnit { RewardType rewardType = RewardType::NONE; int quantity = 0; };
//     JSON_RECORD(RewardUnit, rewardType, quantity)
// Fields may be bool, integers, floating point, std::string, enumerations (stored as integers), other
// records, and std::vector or std::map (string, integer or enumeration keys) of those; any other type
// goes through nlohmann's own conversions. A field left out of the list is neither written nor read.
#define JSON_RECORD(Type, ...) PLANKORA_JSON_RECORD_FUNCTIONS(inline, Type, __VA_ARGS__)
// The same as out-of-line functions, for one source file when the header has JSON_RECORD_DECLARE(Type).
#define JSON_RECORD_DEFINE(Type, ...) PLANKORA_JSON_RECORD_FUNCTIONS(, Type, __VA_ARGS__)

namespace engine {

// The value as JSON text; indent < 0 writes it without white space. Numbers never depend on the locale.
template <class T>
std::string ToJsonText(const T& value, int indent = -1);

// Reads JSON text into out, starting from a default-constructed T. Returns false (logged, out left as
// defaults) when the text is not JSON or not of T's shape. Members of the wrong type keep their
// defaults; each is logged, and listed by path ("listVipInfo[1].timeLong") in badFields when given.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::vector<std::string>* badFields = nullptr);

namespace json_detail {

using Json = nlohmann::ordered_json;

class TypeMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One step of the field path of the conversion in progress, named in log lines.
class PathScope {
public:
    explicit PathScope(std::string_view name);
    explicit PathScope(std::size_t index);
    ~PathScope();
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;
};

// A fresh path and bad-field list for one top-level read; restores the outer ones after it.
class ReadScope {
public:
    explicit ReadScope(std::vector<std::string>* badFields);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    std::vector<std::string>* previousBadFields_;
    std::size_t previousDepth_;
};

[[noreturn]] void ThrowMismatch(std::string_view expected, const Json& found);
[[noreturn]] void ThrowOutOfRange(std::string_view expected, const Json& found);
void RequireObject(const Json& j);
void ReportBadField(std::string_view reason);
void ReportNonFinite();
void ReportUnreadable(std::string_view reason);
// Records nest a few levels; a text nested deeper is refused unparsed (nlohmann copies nested values
// recursively while it builds ordered objects, so a deep enough text would overflow the stack).
inline constexpr std::size_t MAX_RECORD_DEPTH = 64;
// The deepest nesting of arrays and objects in a JSON text (brackets inside strings do not count).
std::size_t NestingDepth(std::string_view text);
// False (logged, out null) for text that is not JSON or is nested deeper than MAX_RECORD_DEPTH.
bool ParseText(std::string_view text, Json& out);
std::string DumpText(const Json& j, int indent);
std::string IndexText(std::size_t index);
// The shortest decimal that reads back as v, as a double, so 0.1f is written 0.1.
double FloatToJsonNumber(float v);
// The float nearest to d; false when d lies beyond the float range (the largest float's shortest
// decimal is just above it and still counts).
bool NarrowToFloat(double d, float& out);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class I, class V>
bool FitsInteger(V v) {
    if constexpr (std::is_signed_v<V>) {
        if constexpr (std::is_signed_v<I>)
            return v >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                   v <= static_cast<std::int64_t>(std::numeric_limits<I>::max());
        else
            return v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    } else {
        return v <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    }
}

template <class I>
I ReadInteger(const Json& j) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (FitsInteger<I>(v)) return static_cast<I>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (FitsInteger<I>(v)) return static_cast<I>(v);
    } else if (j.is_number_float()) {
        // A whole number written with a point (3.0) is still that integer.
        const double d = j.get<double>();
        const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
        const double lowest = std::is_signed_v<I> ? -limit : 0.0;
        if (std::isfinite(d) && std::trunc(d) == d && d >= lowest && d < limit) return static_cast<I>(d);
    } else {
        ThrowMismatch("an integer", j);
    }
    ThrowOutOfRange("an integer", j);
}

template <class F>
F ReadFloating(const Json& j) {
    if (!j.is_number()) ThrowMismatch("a number", j);
    const double d = j.get<double>();
    if constexpr (std::is_same_v<F, float>) {
        float value = 0;
        if (!NarrowToFloat(d, value)) ThrowOutOfRange("a number", j);
        return value;
    } else {
        return static_cast<F>(d);
    }
}

template <class K>
K ReadKey(const std::string& text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<K>) {
        return static_cast<K>(ReadKey<std::underlying_type_t<K>>(text));
    } else {
        static_assert(std::is_integral_v<K> && !std::is_same_v<K, bool>, "map keys are strings, integers or enumerations");
        K key{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            throw TypeMismatch("expected an integer key, found \"" + text + "\"");
        return key;
    }
}

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return KeyText(static_cast<std::underlying_type_t<K>>(key));
    } else {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, key);
        return std::string(buffer, result.ptr);
    }
}

template <class T>
void ReadValue(const Json& j, T& out);

template <class T>
void ReadVector(const Json& j, T& out) {
    if (!j.is_array()) ThrowMismatch("an array", j);
    T result;
    result.reserve(j.size());
    std::size_t index = 0;
    for (const auto& item : j) {
        PathScope step(index);
        typename T::value_type value{};
        try {
            ReadValue(item, value);
        } catch (const TypeMismatch& e) {
            throw TypeMismatch("element " + IndexText(index) + ": " + e.what());
        }
        result.push_back(std::move(value));
        ++index;
    }
    out = std::move(result);
}

template <class T>
void ReadMap(const Json& j, T& out) {
    if (!j.is_object()) ThrowMismatch("an object", j);
    T result;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope step(it.key());
        typename T::mapped_type value{};
        try {
            auto key = ReadKey<typename T::key_type>(it.key());
            ReadValue(it.value(), value);
            result.insert_or_assign(std::move(key), std::move(value));
        } catch (const TypeMismatch& e) {
            throw TypeMismatch("member \"" + it.key() + "\": " + e.what());
        }
    }
    out = std::move(result);
}

template <class T>
void ReadValue(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowMismatch("a boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = ReadFloating<T>(j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ThrowMismatch("a string", j);
        out = j.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        ReadVector(j, out);
    } else if constexpr (IsMap<T>::value) {
        ReadMap(j, out);
    } else {
        // Records read in place over their current value, so absent members keep its defaults.
        T value = out;
        try {
            j.get_to(value);
        } catch (const Json::exception& e) {
            throw TypeMismatch(e.what());
        }
        out = std::move(value);
    }
}

template <class T>
void WriteValue(Json& j, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        j = value;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        j = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) ReportNonFinite();
        if constexpr (std::is_same_v<T, float>)
            j = FloatToJsonNumber(value);
        else
            j = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        j = value;
    } else if constexpr (IsVector<T>::value) {
        j = Json::array();
        std::size_t index = 0;
        for (const auto& item : value) {
            PathScope step(index++);
            Json element;
            WriteValue(element, item);
            j.push_back(std::move(element));
        }
    } else if constexpr (IsMap<T>::value) {
        j = Json::object();
        for (const auto& [key, item] : value) {
            const std::string name = KeyText(key);
            PathScope step(name);
            WriteValue(j[name], item);
        }
    } else {
        j = value;
    }
}

template <class T>
void WriteField(Json& j, std::string_view name, const T& value) {
    PathScope step(name);
    WriteValue(j[std::string(name)], value);
}

template <class T>
void ReadField(const Json& j, std::string_view name, T& field) {
    auto it = j.find(name);
    if (it == j.end()) return;
    PathScope step(name);
    try {
        ReadValue(*it, field);
    } catch (const TypeMismatch& e) {
        ReportBadField(e.what());
    }
}

}  // namespace json_detail

template <class T>
std::string ToJsonText(const T& value, int indent) {
    json_detail::Json j;
    json_detail::WriteValue(j, value);
    return json_detail::DumpText(j, indent);
}

template <class T>
bool FromJsonText(std::string_view text, T& out, std::vector<std::string>* badFields) {
    out = T{};
    json_detail::Json j;
    if (!json_detail::ParseText(text, j)) return false;
    json_detail::ReadScope scope(badFields);
    T value{};
    try {
        json_detail::ReadValue(j, value);
    } catch (const json_detail::TypeMismatch& e) {
        json_detail::ReportUnreadable(e.what());
        return false;
    }
    out = std::move(value);
    return true;
}

}  // namespace engine

// Field lists of any length up to a few hundred (the save record has well over a hundred fields).
#define PLANKORA_JSON_PARENS ()
#define PLANKORA_JSON_EXPAND(...) \
    PLANKORA_JSON_EXPAND4(PLANKORA_JSON_EXPAND4(PLANKORA_JSON_EXPAND4(PLANKORA_JSON_EXPAND4(__VA_ARGS__))))
#define PLANKORA_JSON_EXPAND4(...) \
    PLANKORA_JSON_EXPAND3(PLANKORA_JSON_EXPAND3(PLANKORA_JSON_EXPAND3(PLANKORA_JSON_EXPAND3(__VA_ARGS__))))
#define PLANKORA_JSON_EXPAND3(...) \
    PLANKORA_JSON_EXPAND2(PLANKORA_JSON_EXPAND2(PLANKORA_JSON_EXPAND2(PLANKORA_JSON_EXPAND2(__VA_ARGS__))))
#define PLANKORA_JSON_EXPAND2(...) \
    PLANKORA_JSON_EXPAND1(PLANKORA_JSON_EXPAND1(PLANKORA_JSON_EXPAND1(PLANKORA_JSON_EXPAND1(__VA_ARGS__))))
#define PLANKORA_JSON_EXPAND1(...) __VA_ARGS__
#define PLANKORA_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(PLANKORA_JSON_EXPAND(PLANKORA_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define PLANKORA_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(PLANKORA_JSON_FOR_EACH_AGAIN PLANKORA_JSON_PARENS(macro, __VA_ARGS__))
#define PLANKORA_JSON_FOR_EACH_AGAIN() PLANKORA_JSON_FOR_EACH_STEP

#define PLANKORA_JSON_WRITE_FIELD(field) \
    ::engine::json_detail::WriteField(plankoraJson, #field, plankoraRecord.field);
#define PLANKORA_JSON_READ_FIELD(field) \
    ::engine::json_detail::ReadField(plankoraJson, #field, plankoraRecord.field);

#define PLANKORA_JSON_RECORD_FUNCTIONS(linkage, Type, ...)                                       \
    linkage void to_json(::nlohmann::ordered_json& plankoraJson, const Type& plankoraRecord) {   \
        plankoraJson = ::nlohmann::ordered_json::object();                                       \
        PLANKORA_JSON_FOR_EACH(PLANKORA_JSON_WRITE_FIELD, __VA_ARGS__)                           \
        (void)plankoraRecord;                                                                    \
    }                                                                                            \
    linkage void from_json(const ::nlohmann::ordered_json& plankoraJson, Type& plankoraRecord) { \
        ::engine::json_detail::RequireObject(plankoraJson);                                      \
        PLANKORA_JSON_FOR_EACH(PLANKORA_JSON_READ_FIELD, __VA_ARGS__)                            \
        (void)plankoraRecord;                                                                    \
    }
