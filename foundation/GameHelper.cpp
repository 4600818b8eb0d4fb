/*
 * Implements the non-template half of the helper: geometry, preference access, child and sprite
 * handling, time and number texts, and the support functions the header's templates call. The
 * functions are static; what lasts between calls is the preference store and the random generators
 * with their mutex. A null transform or a sprite without size ends a call early, with a neutral
 * result or no change. The clock texts share the padding in Digits, and FormatTime picks the
 * minute or the hour form.
 */
#include "foundation/GameHelper.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameConst.h"

using engine::PlayerPrefs;
using engine::Vector2;
using engine::Vector3;

namespace {

// atan2 uses the signs of both arguments and accepts dx = 0, so results cover the full circle from
// -180 to 180.
float Angle(float dy, float dx) { return std::atan2(dy, dx) * GameHelper::RAD_TO_DEG; }

// The number in decimal, with a "0" in front when asked.
std::string Digits(long long v, bool leadingZero) {
    std::string text;
    if (leadingZero) text += '0';
    text += std::to_string(v);
    return text;
}

// 7 becomes "07" and 12 stays "12". A negative value would get its zero before the minus sign, so
// callers pass values already clamped to 0 or more.
std::string TwoDigits(long long v) { return Digits(v, v <= 9); }

// Hundredths as the shortest decimal: 105 -> "1.05", 150 -> "1.5", 200 -> "2".
std::string Hundredths(int64_t hundredths) {
    const int64_t whole = hundredths / 100;
    const int64_t fraction = hundredths % 100;
    std::string text = std::to_string(whole);
    if (fraction == 0) return text;
    // A fraction that is a multiple of ten drops its last digit, while 5 must keep its leading
    // zero, or 1.05 would read as 1.5.
    if (fraction % 10 == 0) return text + "." + std::to_string(fraction / 10);
    return text + "." + TwoDigits(fraction);
}

}  // namespace

float GameHelper::GetAngle(const engine::Transform* t, Vector3 target) {
    return t ? GetAngle(t->position(), target) : 0.0f;
}

// Taking off 90 makes a target straight above read 0. The result is not wrapped and runs from -270
// to 90: a target directly to the left gives 180 - 90 = 90.
float GameHelper::GetAngle(Vector3 t, Vector3 target) { return Angle(target.y - t.y, target.x - t.x) - 90.0f; }

// Here a target straight below reads 0 (-90 + 90) and one straight above reads 180, half a turn
// more than GetAngle gives.
float GameHelper::GetAngleZero(Vector3 t, Vector3 target) { return Angle(target.y - t.y, target.x - t.x) + 90.0f; }

float GameHelper::GetAngle(Vector3 t) { return Angle(t.y, t.x); }

float GameHelper::GetAngle(Vector2 t) { return Angle(t.y, t.x); }

// Goes through a 0 to 1 position inside the camera's world rectangle, then scales it to the canvas
// and moves the origin to the centre. On a canvas 1080 wide, the view's right edge gives 1080 -
// 540 = 540. Points outside the view are not clamped.
Vector2 GameHelper::WorldToCanvas(const engine::Canvas* canvas, Vector3 world_position, const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    if (!canvas || !camera || !canvas->rectTransform()) return {};
    const engine::Rect view = camera->WorldRect();
    // An empty view would make the divisions below divide by zero.
    if (view.width <= 0 || view.height <= 0) return {};
    const Vector2 viewport((world_position.x - view.x) / view.width, (world_position.y - view.y) / view.height);
    const engine::Rect area = canvas->rectTransform()->rect();
    return {viewport.x * area.width - area.width * 0.5f, viewport.y * area.height - area.height * 0.5f};
}

void GameHelper::LookAtY(engine::Transform* t, const engine::Transform* target) {
    if (!t || !target) return;
    const Vector3 direction = target->position() - t->position();
    // The present yaw is kept when the target is straight above, below or at the same point,
    // because no horizontal direction exists then.
    float yaw = t->eulerAngles().y;
    if (std::fabs(direction.x) > engine::Mathf::Epsilon || std::fabs(direction.z) > engine::Mathf::Epsilon)
        yaw = std::atan2(direction.x, direction.z) * RAD_TO_DEG;
    // fmod keeps the sign, so a negative yaw needs the extra turn to land in 0 to 360: -90 becomes
    // 270.
    yaw = std::fmod(yaw, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    // Pitch and roll are set to 0 here, whatever they were before.
    t->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}

// Ignores height: (3, 9, 4) is 5 away from the origin.
float GameHelper::DistanceEtherY(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// vl is a difference, not a new value; an absent key counts as 0, so the first change stores vl
// itself.
void GameHelper::PlayerPrefChange_Int(const std::string& key, int vl) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + vl);
}

float GameHelper::PlayerPref_float(const std::string& key, float v) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetFloat(key, v);
    return PlayerPrefs::GetFloat(key, v);
}

int GameHelper::PlayerPref_int(const std::string& key, int v) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, v);
    return PlayerPrefs::GetInt(key, v);
}

int GameHelper::PlayerPref_int_one(const std::string& key) { return PlayerPref_int(key, 1); }

std::string GameHelper::PlayerPref_string(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, "");
    return PlayerPrefs::GetString(key, "");
}

// Differs from PlayerPref_string in its default, so a key never written reads as the text "0" and
// not as empty.
std::string GameHelper::PlayerPref_string_num(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, "0");
    return PlayerPrefs::GetString(key, "0");
}

void GameHelper::PlayerPref_SetInt(const std::string& key, int v) { PlayerPrefs::SetInt(key, v); }

void GameHelper::PlayerPref_SetString(const std::string& key, const std::string& v) { PlayerPrefs::SetString(key, v); }

std::vector<engine::GameObject*> GameHelper::GetAllChilds(const engine::Transform* t) {
    std::vector<engine::GameObject*> children;
    if (!t) return children;
    for (auto* child : t->children()) children.push_back(child->gameObject());
    return children;
}

void GameHelper::RemoveAllChild(engine::Transform* t) {
    if (!t) return;
    // Counting down keeps the indexes still to be visited valid even if a child leaves the list.
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
}

void GameHelper::RemoveAllChildOnEditor(engine::Transform* t) {
    if (!t) return;
    // Detaching the first child moves the next one to index 0, so index 0 is read each time. n
    // limits the loop to the children present at the start, and the second test stops it if they
    // run out sooner.
    for (int n = t->childCount(); n > 0 && t->childCount() > 0; --n) {
        engine::Transform* first = t->GetChild(0);
        first->SetParent(nullptr, false);
        engine::Destroy(first->gameObject());
    }
}

void GameHelper::DespawnAllChild(engine::Transform*) {}

void GameHelper::SetLocalPosZ(engine::Transform* t, float z) {
    if (!t) return;
    Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, p.y, z});
}

void GameHelper::SetSizeImageY(engine::SpriteRenderer* i, float y) {
    if (!i || !i->sprite || i->sprite->size.y <= 0) return;
    engine::Transform* t = i->transform();
    Vector3 scale = t->localScale();
    // The old vertical scale is replaced, not multiplied: a sprite 2 units high with y = 5 gets
    // scale 2.5, and repeating the call changes nothing.
    scale.y = y / i->sprite->size.y;
    t->SetLocalScale(scale);
}

void GameHelper::SetSizeX(engine::SpriteRenderer* render, int size) {
    if (!render || !render->sprite || render->sprite->pixelSize().x <= 0) return;
    // The cast keeps the division fractional: size 100 for a sprite 200 pixels wide gives 0.5,
    // where integers would give 0.
    const float s = static_cast<float>(size) / render->sprite->pixelSize().x;
    render->transform()->SetLocalScale({s, s, 0});
}

void GameHelper::SetSizeY(engine::SpriteRenderer* render, int size) {
    if (!render || !render->sprite || render->sprite->pixelSize().y <= 0) return;
    const float s = static_cast<float>(size) / render->sprite->pixelSize().y;
    render->transform()->SetLocalScale({s, s, 0});
}

engine::Color GameHelper::SetColorAlpha(engine::Color c, float a) { return c.WithAlpha(a); }

void GameHelper::FlipX(engine::Transform* t) {
    if (!t) return;
    Vector3 s = t->localScale();
    t->SetLocalScale({-s.x, s.y, s.z});
}

void GameHelper::FlipX(engine::Transform* t, int dir) {
    if (!t) return;
    Vector3 s = t->localScale();
    // Works from the absolute value, so repeated calls with one dir do not flip back and forth as
    // the other overload does. A dir of 0 counts as positive.
    s.x = dir >= 0 ? std::fabs(s.x) : -std::fabs(s.x);
    t->SetLocalScale(s);
}

std::vector<Vector3> GameHelper::FlipList(const std::vector<Vector3>& list) {
    std::vector<Vector3> out;
    out.reserve(list.size());
    // Mirrors across x = 0 and flattens z to 0; the order of the points is kept.
    for (const auto& v : list) out.push_back({-v.x, v.y, 0});
    return out;
}

int64_t GameHelper::CurrentTimeInSecond() { return GameConst::SecondNumber(engine::Clock::Device().Now()); }

int64_t GameHelper::GetDayNow() { return CurrentTimeInSecond() / 86400; }

// Minutes are not wrapped at 60: 65 gives "01:05" and 3725 gives "62:05".
std::string GameHelper::FormatTimeMMSS(int second) {
    if (second < 0) second = 0;
    return Digits(second / 60, second < 600) + ":" + TwoDigits(second % 60);
}

std::string GameHelper::FormatTimeHHMMSS(int second) {
    if (second < 0) second = 0;
    const int hours = second / 3600;
    const int rest = second - hours * 3600;
    // 3725 splits into 1 hour and a rest of 125, giving "01:02:05". 35999 is 9:59:59, the last
    // value whose hour has one digit. Seconds can come from the full value because whole hours are
    // multiples of 60.
    return Digits(hours, second <= 35999) + ":" + Digits(rest / 60, rest < 600) + ":" + TwoDigits(second % 60);
}

std::string GameHelper::FormatTime(int second) { return second < 3600 ? FormatTimeMMSS(second) : FormatTimeHHMMSS(second); }

// Neither part is padded: 49 hours gives "2:1".
std::string GameHelper::FormatDDHH(int hours) { return std::to_string(hours / 24) + ":" + std::to_string(hours % 24); }

std::string GameHelper::FormatHHMM(int min) { return std::to_string(min / 60) + "H " + std::to_string(min % 60) + "M"; }

// The K form starts at 999 itself, which gives "0.99K", and the M form at 999999. 1234567 / 10000
// is 123 hundredths, so it reads "1.23M". Negative numbers take the first branch and print
// unshortened.
std::string GameHelper::ConvertNumber(int64_t num) {
    if (num < 999) return std::to_string(num);
    if (num <= 999998) return Hundredths(num / 10) + "K";
    return Hundredths(num / 10000) + "M";
}

void GameHelper::CopyCollider2d(const engine::GameObject* from, engine::GameObject* to) {
    if (!from || !to) return;
    for (const auto* collider : from->GetComponents<engine::CircleCollider2D>())
        if (auto clone = collider->Clone()) to->AddClone(std::move(clone), collider->enabled());
}

std::mt19937& GameHelper::RNG() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

std::mutex& GameHelper::RNGMutex() {
    static std::mutex mutex;
    return mutex;
}

// Kept apart from RNG, so shuffles do not advance the sequence RandomEnum draws from. No lock
// guards it, which relies on the main-thread rule of the class.
std::mt19937& GameHelper::ShuffleRng() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

std::string GameHelper::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, which the caller owns, so the pointer must
    // release it with std::free and not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // A name that cannot be demangled is returned in its raw form, so log messages still identify
    // the type.
    return status == 0 && demangled ? demangled.get() : type.name();
}

void GameHelper::LogTypeMismatch(const std::type_info& a, const std::string& aObject, const std::type_info& b,
                                 const std::string& bObject) {
    engine::Log::Error("The type \"" + TypeName(a) + "\" of \"" + aObject + "\" does not match the type \"" +
                       TypeName(b) + "\" of \"" + bObject + "\"!");
}
