#include "engine/render/SdlDrawBackend.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

Uint8 Channel(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

}  // namespace

int SdlDrawBackend::SdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    snap_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDrawBackend::~SdlDrawBackend() { DropTextures(); }

void SdlDrawBackend::DropTextures() {
    for (Uploaded& u : textures_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    textures_.clear();
}

void SdlDrawBackend::Clear(Color c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlDrawBackend::TextureFor(TextureId id) {
    const TextureData* data = Textures::Get(id);
    if (!data || data->pixels.empty()) return nullptr;
    if (static_cast<size_t>(id) > textures_.size()) textures_.resize(static_cast<size_t>(id));
    Uploaded& u = textures_[static_cast<size_t>(id - 1)];
    if (u.texture && u.revision == data->revision) return u.texture;
    if (u.texture && (u.width != data->width || u.height != data->height)) {
        SDL_DestroyTexture(u.texture);
        u.texture = nullptr;
    }
    if (!u.texture) {
        u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, data->width,
                                      data->height);
        if (!u.texture) {
            Log::Error(std::string("Render: texture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        u.width = data->width;
        u.height = data->height;
    }
    // Our texels are 0xRRGGBBAA; SDL's fast paths want 0xAARRGGBB.
    scratchPixels_.resize(data->pixels.size());
    for (size_t i = 0; i < data->pixels.size(); ++i) {
        uint32_t p = data->pixels[i];
        scratchPixels_[i] = (p >> 8) | (p << 24);
    }
    SDL_UpdateTexture(u.texture, nullptr, scratchPixels_.data(), data->width * 4);
    u.revision = data->revision;
    return u.texture;
}

void SdlDrawBackend::ConvertVertices(const DrawBatch& batch, std::vector<SDL_Vertex>& out) const {
    out.resize(batch.vertices.size());
    for (size_t i = 0; i < batch.vertices.size(); ++i) {
        const Vertex& v = batch.vertices[i];
        SDL_Vertex& s = out[i];
        s.position = snap_ ? SDL_FPoint{std::nearbyint(v.x), std::nearbyint(v.y)} : SDL_FPoint{v.x, v.y};
        s.color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)};
        s.tex_coord = {v.u, v.v};
    }
}

void SdlDrawBackend::Draw(const DrawList& list) {
    bool clipping = false;
    for (const DrawBatch& batch : list.batches()) {
        if (batch.indices.empty()) continue;
        if (batch.clipped) {
            SDL_Rect r{static_cast<int>(std::floor(batch.clip.x)), static_cast<int>(std::floor(batch.clip.y)),
                       static_cast<int>(std::ceil(batch.clip.width)), static_cast<int>(std::ceil(batch.clip.height))};
            if (r.w <= 0 || r.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &r);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping = false;
        }
        SDL_Texture* texture = batch.texture ? TextureFor(batch.texture) : nullptr;
        if (batch.texture && !texture) continue;  // a freed or empty image draws nothing
        auto mode = static_cast<SDL_BlendMode>(SdlBlend(batch.blend));
        if (texture) SDL_SetTextureBlendMode(texture, mode);
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        ConvertVertices(batch, scratch_);
        SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
    }
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
