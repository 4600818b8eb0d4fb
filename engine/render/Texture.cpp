/*
 * Keeps images in one process-wide table and hands out ids, where an id is the entry's index plus
 * one, so 0 can mean no texture. Entries are appended and stay in place when released, which keeps
 * the other ids valid until Clear empties the table and numbering restarts at 1. Creating,
 * updating or releasing a texture takes a fresh number from one shared counter, so a holder of a
 * copy can compare revisions to see that it is out of date.
 */
#include "engine/render/Texture.h"

#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct TextureTable {
    std::vector<TextureData> entries;  // id - 1
    std::vector<long long> lastDrawn;  // id - 1
    std::unordered_map<std::string, TextureId> byName;
    // Clear leaves this running, so a texture that reuses an id after Clear cannot show a revision
    // handed out before.
    uint64_t nextRevision = 1;
    int generation = 0;
};
TextureTable& T() {
    static TextureTable t;
    return t;
}

bool ValidSize(int width, int height, size_t pixelCount) {
    // Widening before the multiply keeps large sizes from overflowing int. A 2x3 image needs
    // exactly 6 pixels.
    return width > 0 && height > 0 && static_cast<size_t>(width) * static_cast<size_t>(height) == pixelCount;
}

}  // namespace

TextureId Textures::Create(const std::string& name, int width, int height, std::vector<uint32_t> rgba) {
    auto& t = T();
    if (!ValidSize(width, height, rgba.size())) {
        Log::Warning("Texture: bad size for '" + name + "', using 1x1");
        width = height = 1;
        rgba.assign(1, 0xFFFFFFFFu);
    }
    if (!name.empty()) {
        if (auto it = t.byName.find(name); it != t.byName.end()) {
            TextureData& d = t.entries[static_cast<size_t>(it->second - 1)];
            d.width = width;
            d.height = height;
            d.pixels = std::move(rgba);
            d.revision = t.nextRevision++;
            return it->second;
        }
    }
    TextureData& d = t.entries.emplace_back();
    // Grows in step with entries, so one id indexes both vectors.
    t.lastDrawn.push_back(0);
    d.name = name;
    d.width = width;
    d.height = height;
    d.pixels = std::move(rgba);
    d.revision = t.nextRevision++;
    TextureId id = static_cast<TextureId>(t.entries.size());
    if (!name.empty()) t.byName[name] = id;
    return id;
}

void Textures::Update(TextureId id, std::vector<uint32_t> rgba) {
    auto& t = T();
    if (id <= 0 || static_cast<size_t>(id) > t.entries.size()) return;
    TextureData& d = t.entries[static_cast<size_t>(id - 1)];
    // Dimensions stay as they are here: a 4x4 texture takes exactly 16 pixels, and a new size has
    // to go through Create.
    if (rgba.size() != d.pixels.size()) {
        Log::Warning("Texture: update of '" + d.name + "' with the wrong pixel count ignored");
        return;
    }
    d.pixels = std::move(rgba);
    d.revision = t.nextRevision++;
}

TextureId Textures::Find(const std::string& name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? 0 : it->second;
}

const TextureData* Textures::Get(TextureId id) {
    auto& t = T();
    if (id <= 0 || static_cast<size_t>(id) > t.entries.size()) return nullptr;
    // Points into the vector, so adding a texture or calling Clear can leave it dangling; hold the
    // id, not the pointer.
    return &t.entries[static_cast<size_t>(id - 1)];
}

Vector2 Textures::Size(TextureId id) {
    const TextureData* d = Get(id);
    return d ? Vector2(static_cast<float>(d->width), static_cast<float>(d->height)) : Vector2();
}

void Textures::Release(TextureId id) {
    auto& t = T();
    if (id <= 0 || static_cast<size_t>(id) > t.entries.size()) return;
    TextureData& d = t.entries[static_cast<size_t>(id - 1)];
    if (!d.name.empty()) t.byName.erase(d.name);
    d.name.clear();
    d.width = d.height = 0;
    d.pixels.clear();
    // clear() alone would keep the capacity, so this asks for the memory back.
    d.pixels.shrink_to_fit();
    d.revision = t.nextRevision++;
}

void Textures::MarkDrawn(TextureId id, long long frame) {
    auto& t = T();
    if (id > 0 && static_cast<size_t>(id) <= t.lastDrawn.size()) t.lastDrawn[static_cast<size_t>(id - 1)] = frame;
}

long long Textures::LastDrawn(TextureId id) {
    auto& t = T();
    return id > 0 && static_cast<size_t>(id) <= t.lastDrawn.size() ? t.lastDrawn[static_cast<size_t>(id - 1)] : 0;
}

int Textures::Generation() { return T().generation; }

int Textures::Count() { return static_cast<int>(T().entries.size()); }

void Textures::Clear() {
    auto& t = T();
    t.entries.clear();
    t.lastDrawn.clear();
    t.byName.clear();
    ++t.generation;
}

}  // namespace engine
