/*
 * Holds one process-wide table of named sprites and another of baked polygons. Lookups first call
 * Sync, which drops entries whose textures are gone, then return the cached sprite or paint it.
 * Polygon hands out copies that keep their bake alive through source, and the bake's reference
 * count later tells eviction whether it is still in use. The tables have no lock, so calls must
 * not overlap between threads.
 */
#include "engine/render/Sprites.h"

#include <cstring>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/BuiltInSprites.h"
#include "engine/render/Icons.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct Registry {
    std::unordered_map<std::string, std::shared_ptr<Sprite>> byName;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> polygons;  // bakes by outline and look
    std::set<std::string> missingLogged;
    int generation = -1;
};
Registry& Reg() {
    static Registry r;
    return r;
}

// Texture ids die with Textures::Clear; painted sprites are made again then.
void Sync() {
    // Whether a sprite was painted is judged by name alone, so one registered under a built-in
    // name is dropped as well; other registered sprites stay. The loop header has no increment
    // because erase already returns the next iterator.
    auto& r = Reg();
    if (r.generation == Textures::Generation()) return;
    r.generation = Textures::Generation();
    r.polygons.clear();
    for (auto it = r.byName.begin(); it != r.byName.end();) {
        bool painted = it->first.rfind("icon/", 0) == 0 ||
                       std::find(BuiltInSprites::Names().begin(), BuiltInSprites::Names().end(), it->first) !=
                           BuiltInSprites::Names().end();
        it = painted ? r.byName.erase(it) : std::next(it);
    }
}

// The key holds the raw bytes of each float, so only exactly equal values match, and the same
// shape started at another point gets its own bake. A new option that changes the image must be
// added here, or different looks would share one bake. Four points take 1 + 28 + 32 = 61 bytes.
std::string PolygonKey(const std::vector<Vector2>& outline, const PolygonSpriteOptions& o) {
    std::string key;
    key.reserve(outline.size() * 8 + 16);
    auto put = [&](float f) {
        char b[sizeof(float)];
        std::memcpy(b, &f, sizeof f);
        key.append(b, sizeof b);
    };
    key += static_cast<char>(o.look);
    put(o.color.r);
    put(o.color.g);
    put(o.color.b);
    put(o.color.a);
    put(o.rimWidth);
    put(o.pixelsPerUnit);
    put(o.shadowAlpha);
    for (const Vector2& p : outline) {
        put(p.x);
        put(p.y);
    }
    return key;
}

// Bakes no live sprite draws from give their textures back once the cache grows.
void EvictUnusedPolygons() {
    constexpr size_t KEEP = 48;
    auto& polygons = Reg().polygons;
    if (polygons.size() < KEEP) return;
    for (auto it = polygons.begin(); it != polygons.end();) {
        // A count of 1 means only this table holds the bake. Its textures must be released before
        // the erase, which drops the last record of their ids. Bakes in use stay, so the table can
        // grow past KEEP.
        if (it->second.use_count() == 1) {
            for (const SpriteLevel& level : it->second->levels) Textures::Release(level.texture);
            it = polygons.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

std::shared_ptr<Sprite> Sprites::Get(const std::string& name) {
    Sync();
    auto& r = Reg();
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second;
    std::shared_ptr<Sprite> made = name.rfind("icon/", 0) == 0 ? BuiltInSprites::MakeIcon(name.substr(5))
                                                                : BuiltInSprites::Make(name);
    if (!made) {
        // insert reports true only for a new name, which limits the warning to one. The failure
        // itself is not cached, so a sprite registered later under that name is found.
        if (r.missingLogged.insert(name).second) Log::Warning("Sprite: unknown sprite '" + name + "'");
        return nullptr;
    }
    r.byName[name] = made;
    return made;
}

bool Sprites::Has(const std::string& name) {
    Sync();
    if (Reg().byName.count(name)) return true;
    // Answers from the glyph data without painting the icon.
    if (name.rfind("icon/", 0) == 0) return !Icons::Glyph(name.substr(5)).empty();
    auto& names = BuiltInSprites::Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Sprites::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
    Sync();
    // Null is ignored and does not unregister. An existing name is replaced, while holders of the
    // old sprite keep it.
    if (!sprite) return;
    if (sprite->name.empty()) sprite->name = name;
    Reg().byName[name] = std::move(sprite);
}

void Sprites::PreloadBuiltIns() {
    for (const std::string& name : BuiltInSprites::Names()) Get(name);
    for (const std::string& icon : Icons::Names()) Get("icon/" + icon);
}

std::vector<std::string> Sprites::BuiltInNames() {
    std::vector<std::string> names = BuiltInSprites::Names();
    for (const std::string& icon : Icons::Names()) names.push_back("icon/" + icon);
    return names;
}

std::shared_ptr<Sprite> Sprites::Polygon(const std::vector<Vector2>& outline, const PolygonSpriteOptions& options) {
    Sync();
    auto& r = Reg();
    std::string key = PolygonKey(outline, options);
    auto it = r.polygons.find(key);
    if (it == r.polygons.end()) {
        // Eviction comes before the insert: a fresh bake has a count of 1 until the copy below
        // refers to it, and would be thrown out again.
        EvictUnusedPolygons();
        it = r.polygons.emplace(key, BuiltInSprites::MakePolygon(outline, options)).first;
    }
    // A copy, so a caller changing it leaves the other plates of the same shape alone.
    auto sprite = std::make_shared<Sprite>(*it->second);
    // This reference keeps the shared textures from being evicted for as long as the copy lives.
    sprite->source = it->second;
    return sprite;
}

void Sprites::Clear() {
    auto& r = Reg();
    r.byName.clear();
    r.polygons.clear();
    // Forgetting these lets an unknown name be logged again.
    r.missingLogged.clear();
}

}  // namespace engine
