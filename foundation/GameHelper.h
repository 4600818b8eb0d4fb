#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "foundation/EnumNames.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

// Small shared operations: angles, placement, preference shortcuts, child objects, setters, time,
// fixed formats, copies and generic list helpers. Main thread only.
class GameHelper {
public:
    static constexpr float RAD_TO_DEG = 57.29578f;

    // Angles in degrees, from the arc tangent of dy over dx.
    static float GetAngle(const engine::Transform* t, engine::Vector3 target);
    static float GetAngle(engine::Vector3 t, engine::Vector3 target);
    static float GetAngleZero(engine::Vector3 t, engine::Vector3 target);
    static float GetAngle(engine::Vector3 t);
    static float GetAngle(engine::Vector2 t);

    // A world point as a position relative to the canvas centre (the main camera when camera is null).
    static engine::Vector2 WorldToCanvas(const engine::Canvas* canvas, engine::Vector3 world_position,
                                         const engine::Camera* camera = nullptr);
    // Turns t towards target about the vertical axis only.
    static void LookAtY(engine::Transform* t, const engine::Transform* target);
    static float DistanceEtherY(engine::Vector3 a, engine::Vector3 b);

    // Preference shortcuts; a default is written into the store when the key is absent.
    static void PlayerPrefChange_Int(const std::string& key, int vl);
    static float PlayerPref_float(const std::string& key, float v = 0);
    static int PlayerPref_int(const std::string& key, int v = 0);
    static int PlayerPref_int_one(const std::string& key);
    static std::string PlayerPref_string(const std::string& key);
    static std::string PlayerPref_string_num(const std::string& key);
    static void PlayerPref_SetInt(const std::string& key, int v);
    static void PlayerPref_SetString(const std::string& key, const std::string& v);

    // Child objects.
    static std::vector<engine::GameObject*> GetAllChilds(const engine::Transform* t);
    // Destroys every direct child's object at the end of the frame, last child first.
    static void RemoveAllChild(engine::Transform* t);
    // Takes every child off t now; their objects are destroyed at the end of the frame.
    static void RemoveAllChildOnEditor(engine::Transform* t);
    static void DespawnAllChild(engine::Transform* t);

    // Setters.
    static void SetLocalPosZ(engine::Transform* t, float z);
    // The renderer's drawn height becomes y world units, its width unchanged.
    static void SetSizeImageY(engine::SpriteRenderer* i, float y);
    // Uniform scale so the sprite's width (height) in pixels maps to size.
    static void SetSizeX(engine::SpriteRenderer* render, int size);
    static void SetSizeY(engine::SpriteRenderer* render, int size);
    static engine::Color SetColorAlpha(engine::Color c, float a);
    static void FlipX(engine::Transform* t);
    static void FlipX(engine::Transform* t, int dir);
    static std::vector<engine::Vector3> FlipList(const std::vector<engine::Vector3>& list);

    // Device clock, local time: whole seconds and whole days since GameConst::ORIGINAL_TIME.
    static int64_t CurrentTimeInSecond();
    static int64_t GetDayNow();

    // Fixed formats; numbers never depend on the locale. Negative times read as 0.
    static std::string FormatTime(int second);
    static std::string FormatTimeMMSS(int second);
    static std::string FormatTimeHHMMSS(int second);
    static std::string FormatDDHH(int hours);
    static std::string FormatHHMM(int min);
    // 998 -> "998", 1050 -> "1.05K", 999999 -> "0.99M": hundredths truncated, exactly.
    static std::string ConvertNumber(int64_t num);

    // Adds to `to` a copy of every circle collider of `from`.
    static void CopyCollider2d(const engine::GameObject* from, engine::GameObject* to);

    // Copies `other` into `comp` when both are of the same run-time type, else logs and returns null.
    // Plain types are assigned; components (which cannot be assigned) provide CopyFrom(const T&).
    template <class T>
    static T* GetCopyOf(T* comp, const T* other);
    // A new T on go, a copy of toAdd.
    template <class T>
    static T* AddComponent(engine::GameObject* go, const T* toAdd);
    // The T on destination (added when there is none) made a copy of original.
    template <class T>
    static T* CopyComponent(const T* original, engine::GameObject* destination);

    // By name, letter case ignored; an unknown name gives the first declared value (logged).
    template <class T>
    static T ToEnum(std::string_view value);
    // The declared value with that number; a number that is none gives it cast as it is.
    template <class T>
    static T ToEnum(int value);
    template <class T>
    static T RandomEnum();

    // Fisher-Yates from the end with the helper's own generator.
    template <class T>
    static void Shuffle(std::vector<T>& list);
    template <class T, std::size_t N>
    static void Shuffle(T (&array)[N]);
    // The elements ordered by a random key per element from a generator made for this call.
    template <class T>
    static std::vector<T> Randomize(const std::vector<T>& sequence);
    // An independent copy: the value types the game copies are deep by their copy constructors.
    template <class T>
    static T DeepClone(const T& obj) {
        return T(obj);
    }
    template <class T, std::size_t N>
    static std::vector<T> ArrayToList(const T (&array)[N]) {
        return std::vector<T>(array, array + N);
    }
    template <class T>
    static int GetIndex(const std::vector<T>& lst, const T& obj);

    // Shared generator of RandomEnum, drawn under RNGMutex.
    static std::mt19937& RNG();
    static std::mutex& RNGMutex();

private:
    static std::mt19937& ShuffleRng();
    static void LogTypeMismatch(const std::type_info& a, const std::string& aObject, const std::type_info& b,
                                const std::string& bObject);
    static std::string TypeName(const std::type_info& type);
    template <class T>
    static std::string Describe(const T* object) {
        if constexpr (requires { object->name(); })
            return std::string(object->name()) + " (" + TypeName(typeid(*object)) + ")";
        else
            return TypeName(typeid(*object));
    }
};

// List extensions.
class Extensions {
public:
    // Each element's own clone, in order: T::Clone() when T has one, else T's copy.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        std::vector<T> out;
        out.reserve(list.size());
        for (const auto& item : list) {
            if constexpr (requires { item.Clone(); })
                out.push_back(item.Clone());
            else
                out.push_back(item);
        }
        return out;
    }
};

namespace Game {
class ExtensionMethods {
public:
    // The action on each element in order; a missing sequence or action is logged and nothing happens.
    template <class T>
    static void ForEach(std::vector<T>* sequence, const std::type_identity_t<std::function<void(T&)>>& action) {
        if (!sequence || !action) {
            engine::Log::Error("NullReferenceException: ForEach over a missing sequence or with a missing action");
            return;
        }
        for (auto& item : *sequence) action(item);
    }
};
}  // namespace Game

template <class T>
T* GameHelper::GetCopyOf(T* comp, const T* other) {
    if (!comp || !other) return nullptr;
    if (typeid(*comp) != typeid(*other)) {
        LogTypeMismatch(typeid(*comp), Describe(comp), typeid(*other), Describe(other));
        return nullptr;
    }
    if constexpr (std::is_copy_assignable_v<T>)
        *comp = *other;
    else
        comp->CopyFrom(*other);
    return comp;
}

template <class T>
T* GameHelper::AddComponent(engine::GameObject* go, const T* toAdd) {
    if (!go) return nullptr;
    return GetCopyOf<T>(go->template AddComponent<T>(), toAdd);
}

template <class T>
T* GameHelper::CopyComponent(const T* original, engine::GameObject* destination) {
    if (!original || !destination) return nullptr;
    T* target = destination->template GetComponent<T>();
    if (!target) target = destination->template AddComponent<T>();
    return GetCopyOf<T>(target, original);
}

template <class T>
T GameHelper::ToEnum(std::string_view value) {
    auto same = [&](std::string_view name) {
        return name.size() == value.size() &&
               std::equal(name.begin(), name.end(), value.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const auto& [entry, name] : EnumNames<T>::values)
        if (same(name)) return entry;
    engine::Log::Warning("GameHelper: '" + std::string(value) + "' names no value of " + TypeName(typeid(T)));
    return EnumNames<T>::values.front().first;
}

template <class T>
T GameHelper::ToEnum(int value) {
    for (const auto& [entry, name] : EnumNames<T>::values)
        if (static_cast<int>(entry) == value) return entry;
    return static_cast<T>(value);
}

template <class T>
T GameHelper::RandomEnum() {
    const auto& values = EnumNames<T>::values;
    std::lock_guard lock(RNGMutex());
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    return values[pick(RNG())].first;
}

template <class T>
void GameHelper::Shuffle(std::vector<T>& list) {
    std::size_t n = list.size();
    while (n > 1) {
        std::uniform_int_distribution<std::size_t> draw(0, n - 1);
        const std::size_t k = draw(ShuffleRng());
        --n;
        std::swap(list[n], list[k]);
    }
}

template <class T, std::size_t N>
void GameHelper::Shuffle(T (&array)[N]) {
    std::size_t n = N;
    while (n > 1) {
        std::uniform_int_distribution<std::size_t> draw(0, n - 1);
        const std::size_t k = draw(ShuffleRng());
        --n;
        std::swap(array[n], array[k]);
    }
}

template <class T>
std::vector<T> GameHelper::Randomize(const std::vector<T>& sequence) {
    std::mt19937 generator(std::random_device{}());
    std::vector<std::pair<uint32_t, std::size_t>> keys;
    keys.reserve(sequence.size());
    for (std::size_t i = 0; i < sequence.size(); ++i) keys.emplace_back(generator(), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(sequence.size());
    for (const auto& [key, index] : keys) out.push_back(sequence[index]);
    return out;
}

template <class T>
int GameHelper::GetIndex(const std::vector<T>& lst, const T& obj) {
    for (std::size_t i = 0; i < lst.size(); ++i)
        if (lst[i] == obj) return static_cast<int>(i);
    return -1;
}
