#include "engine/render/SdlDrawBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

Uint8 Channel(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

// SDL 2.26's software rasteriser keeps a texel coordinate times the triangle's doubled fixed-point area
// in 32 bits: past that it samples the wrong texels (white, another image's, or outside the texture), as
// in the interior of a base plate spanning the screen at 1080x1920. A batch with such a triangle has its
// long edges cut until every triangle is small enough for the largest texel coordinate the batch uses.
constexpr double SOFTWARE_TEXEL_AREA_LIMIT = 1 << 30;  // half of the 32-bit range, for margin

double MaxTexel(const Vertex& v, int width, int height) {
    return std::max({1.0, std::fabs(static_cast<double>(v.u)) * width, std::fabs(static_cast<double>(v.v)) * height});
}

float EdgeLength2(const Vertex& a, const Vertex& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool OverflowsTexelArea(const Vertex& a, const Vertex& b, const Vertex& c, int width, int height) {
    double area2 = std::fabs(static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x));
    double texel = std::max({MaxTexel(a, width, height), MaxTexel(b, width, height), MaxTexel(c, width, height)});
    return area2 * 4 * texel > SOFTWARE_TEXEL_AREA_LIMIT;  // fixed-point coordinates carry one extra bit each
}

// Triangles i and i + 1 as (0 1 2) (0 2 3) of a screen-aligned rectangle with a straight texture mapping
// and one colour: SDL copies such a pair as a rectangle (fast, and without the overflow).
bool CopiedAsRectangle(const std::vector<Vertex>& vertices, const std::vector<int>& tri, size_t i) {
    if (i + 5 >= tri.size() || tri[i] != tri[i + 3] || tri[i + 2] != tri[i + 4]) return false;
    const Vertex* q[4] = {&vertices[static_cast<size_t>(tri[i])], &vertices[static_cast<size_t>(tri[i + 1])],
                          &vertices[static_cast<size_t>(tri[i + 2])], &vertices[static_cast<size_t>(tri[i + 5])]};
    auto same = [](float p, float r) { return std::nearbyint(p) == std::nearbyint(r); };
    for (const Vertex* v : q)
        if (v->color.r != q[0]->color.r || v->color.g != q[0]->color.g || v->color.b != q[0]->color.b ||
            v->color.a != q[0]->color.a)
            return false;
    // Corners 0 and 2 are opposite; 1 and 3 share a row with one of them and a column with the other.
    for (int k : {1, 3}) {
        const Vertex& c = *q[k];
        bool rowWith0 = same(c.y, q[0]->y) && c.v == q[0]->v && same(c.x, q[2]->x) && c.u == q[2]->u;
        bool rowWith2 = same(c.y, q[2]->y) && c.v == q[2]->v && same(c.x, q[0]->x) && c.u == q[0]->u;
        if (!rowWith0 && !rowWith2) return false;
    }
    return true;
}

Vertex Midpoint(const Vertex& a, const Vertex& b) {
    Vertex m;
    m.x = (a.x + b.x) * 0.5f;
    m.y = (a.y + b.y) * 0.5f;
    m.color = Color((a.color.r + b.color.r) * 0.5f, (a.color.g + b.color.g) * 0.5f, (a.color.b + b.color.b) * 0.5f,
                    (a.color.a + b.color.a) * 0.5f);
    m.u = (a.u + b.u) * 0.5f;
    m.v = (a.v + b.v) * 0.5f;
    return m;
}

// Halves the longest edge while it is too long. An edge is always cut at its midpoint and only while it
// is too long, so two triangles sharing an edge cut it at the same points and no crack opens between them.
void SplitTriangle(std::vector<Vertex>& vertices, std::vector<int>& indices, int a, int b, int c, float limit2,
                   int depth) {
    float ab = EdgeLength2(vertices[static_cast<size_t>(a)], vertices[static_cast<size_t>(b)]);
    float bc = EdgeLength2(vertices[static_cast<size_t>(b)], vertices[static_cast<size_t>(c)]);
    float ca = EdgeLength2(vertices[static_cast<size_t>(c)], vertices[static_cast<size_t>(a)]);
    float longest = std::max(ab, std::max(bc, ca));
    if (longest <= limit2 || depth >= 16) {
        indices.insert(indices.end(), {a, b, c});
        return;
    }
    // Rotate so that a-b is the longest edge, keeping the winding.
    if (bc == longest) std::tie(a, b, c) = std::make_tuple(b, c, a);
    else if (ca == longest) std::tie(a, b, c) = std::make_tuple(c, a, b);
    vertices.push_back(Midpoint(vertices[static_cast<size_t>(a)], vertices[static_cast<size_t>(b)]));
    int m = static_cast<int>(vertices.size()) - 1;
    SplitTriangle(vertices, indices, a, m, c, limit2, depth + 1);
    SplitTriangle(vertices, indices, m, b, c, limit2, depth + 1);
}

// False, leaving the output alone, when no triangle of the batch would be mis-sampled.
bool SplitLongTriangles(const DrawBatch& batch, int width, int height, std::vector<Vertex>& vertices,
                        std::vector<int>& indices) {
    const std::vector<Vertex>& in = batch.vertices;
    const std::vector<int>& tri = batch.indices;
    auto corner = [&](size_t i) -> const Vertex& { return in[static_cast<size_t>(tri[i])]; };
    bool overflow = false;
    for (size_t i = 0; i + 2 < tri.size() && !overflow; i += 3) {
        if (CopiedAsRectangle(in, tri, i)) {
            i += 3;
            continue;
        }
        overflow = OverflowsTexelArea(corner(i), corner(i + 1), corner(i + 2), width, height);
    }
    if (!overflow) return false;
    // A triangle whose edges are at most L covers at most L² * sqrt(3) / 4 pixels.
    double texel = 1;
    for (const Vertex& v : in) texel = std::max(texel, MaxTexel(v, width, height));
    const float limit2 = static_cast<float>(SOFTWARE_TEXEL_AREA_LIMIT / (8 * 0.4330127 * texel));
    vertices.assign(in.begin(), in.end());
    indices.clear();
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        if (CopiedAsRectangle(in, tri, i)) {
            indices.insert(indices.end(), tri.begin() + static_cast<std::ptrdiff_t>(i),
                           tri.begin() + static_cast<std::ptrdiff_t>(i + 6));
            i += 3;
            continue;
        }
        bool tooLong = EdgeLength2(corner(i), corner(i + 1)) > limit2 ||
                       EdgeLength2(corner(i + 1), corner(i + 2)) > limit2 ||
                       EdgeLength2(corner(i + 2), corner(i)) > limit2;
        if (tooLong) SplitTriangle(vertices, indices, tri[i], tri[i + 1], tri[i + 2], limit2, 0);
        else indices.insert(indices.end(), {tri[i], tri[i + 1], tri[i + 2]});
    }
    return true;
}

}  // namespace

int SdlDrawBackend::SdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer, uint32_t retainedFormat, bool keepFrame)
    : keepFrame_(keepFrame), renderer_(renderer) {
    SDL_RendererInfo info;
    snap_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    own_ = snap_ && retainedFormat != 0;
}

SdlDrawBackend::~SdlDrawBackend() { DropTextures(); }

void SdlDrawBackend::DropTextures() {
    prefix_ = {};
    if (kept_.present) SDL_DestroyTexture(kept_.present);
    kept_ = {};
    previous_.clear();
    frame_.clear();
    for (Prepared& p : prepared_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    prepared_.clear();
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
    const Uploaded* uploaded = Upload(id);
    if (!uploaded || uploaded->texture) return uploaded ? uploaded->texture : nullptr;
    // Drawing ourselves, SDL is asked for a texture only when it draws a frame after all.
    Uploaded& u = textures_[static_cast<size_t>(id - 1)];
    u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, u.width, u.height);
    if (!u.texture) {
        Log::Error(std::string("Render: texture upload failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(u.texture, nullptr, u.texels.data(), u.width * 4);
    return u.texture;
}

const SdlDrawBackend::Uploaded* SdlDrawBackend::Upload(TextureId id) {
    const TextureData* data = Textures::Get(id);
    if (!data || data->pixels.empty()) return nullptr;
    if (static_cast<size_t>(id) > textures_.size()) textures_.resize(static_cast<size_t>(id));
    Uploaded& u = textures_[static_cast<size_t>(id - 1)];
    if (u.ready && u.revision == data->revision) return &u;
    u.ready = false;
    if (u.texture && (own_ || u.width != data->width || u.height != data->height)) {
        SDL_DestroyTexture(u.texture);  // made again from the new texels when SDL asks
        u.texture = nullptr;
    }
    if (!u.texture && !own_) {
        u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, data->width,
                                      data->height);
        if (!u.texture) {
            Log::Error(std::string("Render: texture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    }
    u.width = data->width;
    u.height = data->height;
    // Our texels are 0xRRGGBBAA; SDL's fast paths and our rasteriser want 0xAARRGGBB.
    std::vector<uint32_t>& argb = own_ ? u.texels : scratchPixels_;
    argb.resize(data->pixels.size());
    bool opaque = true;
    for (size_t i = 0; i < data->pixels.size(); ++i) {
        uint32_t p = data->pixels[i];
        opaque = opaque && (p & 0xffu) == 0xffu;
        argb[i] = (p >> 8) | (p << 24);
    }
    u.opaque = opaque;
    if (u.texture) SDL_UpdateTexture(u.texture, nullptr, argb.data(), data->width * 4);
    u.revision = data->revision;
    u.ready = true;
    return &u;
}

void SdlDrawBackend::ConvertVertices(const DrawBatch& batch, std::vector<SDL_Vertex>& out) const {
    ConvertVertices(batch.vertices, out);
}

void SdlDrawBackend::ConvertVertices(const std::vector<Vertex>& vertices, std::vector<SDL_Vertex>& out) const {
    out.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& s = out[i];
        s.position = snap_ ? SDL_FPoint{std::nearbyint(v.x), std::nearbyint(v.y)} : SDL_FPoint{v.x, v.y};
        s.color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)};
        s.tex_coord = {v.u, v.v};
    }
}

bool SdlDrawBackend::CoversOpaque(const DrawBatch& batch) const {
    if (batch.texture) {
        size_t slot = static_cast<size_t>(batch.texture - 1);
        if (slot >= textures_.size() || !textures_[slot].opaque) return false;
    }
    for (const Vertex& v : batch.vertices)
        if (Channel(v.color.a) != 255) return false;
    return true;
}

namespace {

// Four corners of a screen-aligned rectangle in two triangles split along a diagonal: together they
// cover exactly the rectangle's pixels, whatever their colours and texture coordinates.
bool IsScreenRectangle(const std::vector<SDL_Vertex>& v, const std::vector<int>& tri) {
    if (v.size() != 4 || tri.size() != 6) return false;
    float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    if (!(x0 < x1) || !(y0 < y1)) return false;
    int corners = 0;
    for (const SDL_Vertex& p : v) {
        bool left = p.position.x == x0, top = p.position.y == y0;
        if (!left && p.position.x != x1) return false;
        if (!top && p.position.y != y1) return false;
        corners |= 1 << ((left ? 0 : 1) + (top ? 0 : 2));
    }
    if (corners != 15) return false;
    for (int i : tri)
        if (i < 0 || i > 3) return false;
    if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2] || tri[3] == tri[4] || tri[4] == tri[5] ||
        tri[3] == tri[5])
        return false;
    // The two vertices both triangles use must be opposite corners.
    std::vector<int> shared;
    for (int k = 0; k < 3; ++k)
        if (tri[3] == tri[k] || tri[4] == tri[k] || tri[5] == tri[k]) shared.push_back(tri[k]);
    if (shared.size() != 2) return false;
    const SDL_FPoint &a = v[static_cast<size_t>(shared[0])].position, &b = v[static_cast<size_t>(shared[1])].position;
    return a.x != b.x && a.y != b.y;
}

// The smallest rectangle holding every vertex.
SDL_FRect Box(const std::vector<SDL_Vertex>& vertices) {
    float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool SameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const SDL_Vertex &p = a[i], &q = b[i];
        if (p.position.x != q.position.x || p.position.y != q.position.y || p.tex_coord.x != q.tex_coord.x ||
            p.tex_coord.y != q.tex_coord.y || p.color.r != q.color.r || p.color.g != q.color.g ||
            p.color.b != q.color.b || p.color.a != q.color.a)
            return false;
    }
    return true;
}

}  // namespace

// Only on the software path, for a batch that is one screen-aligned rectangle drawn opaque and inside
// the output: what SDL draws there then depends on nothing beneath, so a copy of it drawn once into a
// cleared texture of the output's size is, pixel for pixel, what it would draw again. Stretching,
// tinting or shading it takes SDL's slowest paths; the prepared one is a plain copy.
// A blended one of opaque texels fading as a whole (one alpha at every corner) is prepared opaque and
// copied with that alpha, a blend of straight pixels far cheaper than SDL's shaded triangles.
bool SdlDrawBackend::PreparedFits(const SubmittedBatch& batch, bool rectangle) const {
    if (!snap_ || !batch.texture || batch.clipped || !rectangle) return false;
    if (batch.blend != SDL_BLENDMODE_NONE) {
        const size_t slot = static_cast<size_t>(batch.texture - 1);
        if (batch.blend != SDL_BLENDMODE_BLEND || slot >= textures_.size() || !textures_[slot].opaque) return false;
        for (const SDL_Vertex& v : batch.vertices)
            if (v.color.a != batch.vertices[0].color.a) return false;
    }
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    const SDL_FRect box = Box(batch.vertices);
    if (box.x < 0 || box.y < 0 || box.x + box.w > static_cast<float>(width) || box.y + box.h > static_cast<float>(height))
        return false;
    return static_cast<long long>(box.w) * static_cast<long long>(box.h) * 4 >= static_cast<long long>(width) * height;
}

SdlDrawBackend::Prepared* SdlDrawBackend::PreparedCopy(const SubmittedBatch& batch, SDL_Rect& area) {
    constexpr size_t KEEP = 4;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return nullptr;
    const SDL_FRect box = Box(batch.vertices);
    area = {static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w), static_cast<int>(box.h)};
    ++drawCount_;
    opaqueCorners_ = batch.vertices;  // a fading one is prepared at full alpha
    for (SDL_Vertex& v : opaqueCorners_) v.color.a = 255;
    Prepared* hit = nullptr;
    for (Prepared& p : prepared_)
        if (p.source == batch.texture && p.revision == batch.revision && p.outputWidth == width &&
            p.outputHeight == height && p.indices == batch.indices && SameVertices(p.vertices, opaqueCorners_))
            hit = &p;
    if (!hit) {
        Prepared made{nullptr, batch.texture, batch.revision, width, height, {}, opaqueCorners_, batch.indices, 0};
        if (drawingOwn_) {
            const Uploaded* source = Upload(batch.texture);
            if (!source) return nullptr;
            made.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
            const RasterImage image{source->texels.data(), source->width, source->height};
            SoftRaster::Triangles({made.pixels.data(), width, height}, {0, 0, width, height}, opaqueCorners_.data(),
                                  batch.indices.data(), batch.indices.size(), &image, SDL_BLENDMODE_NONE);
        } else {
            made.texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
            if (!made.texture) return nullptr;
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            if (SDL_SetRenderTarget(renderer_, made.texture) != 0) {
                SDL_DestroyTexture(made.texture);
                return nullptr;
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            SDL_SetTextureBlendMode(batch.sdlTexture, SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(renderer_, batch.sdlTexture, opaqueCorners_.data(),
                               static_cast<int>(opaqueCorners_.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
            SDL_SetRenderTarget(renderer_, previous);
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_NONE);
        }
        if (prepared_.size() >= KEEP) {
            auto oldest = std::min_element(prepared_.begin(), prepared_.end(),
                                           [](const Prepared& a, const Prepared& b) { return a.lastUsed < b.lastUsed; });
            if (oldest->texture) SDL_DestroyTexture(oldest->texture);
            prepared_.erase(oldest);
        }
        prepared_.push_back(std::move(made));
        hit = &prepared_.back();
    }
    hit->lastUsed = drawCount_;
    return hit;
}

namespace {

// The batch the last frame made from the same source, texture revision and output size.
bool SameSource(const SubmittedBatch& before, const DrawBatch& batch, uint64_t revision, int width, int height) {
    return before.texture == batch.texture && before.revision == revision && before.sourceBlend == batch.blend &&
           before.clipped == batch.clipped &&
           (!batch.clipped || (before.sourceClip.x == batch.clip.x && before.sourceClip.y == batch.clip.y &&
                               before.sourceClip.width == batch.clip.width &&
                               before.sourceClip.height == batch.clip.height)) &&
           before.outputWidth == width && before.outputHeight == height && before.sourceIndices == batch.indices &&
           before.sourceVertices.size() == batch.vertices.size() &&
           (batch.vertices.empty() || std::memcmp(before.sourceVertices.data(), batch.vertices.data(),
                                                  batch.vertices.size() * sizeof(Vertex)) == 0);
}

// SDL 2.26's software path draws two consecutive triangles it takes for a rectangle as that rectangle
// (a copy or a fill from its top-left to its bottom-right corner), and it takes some pairs that are not
// one: it checks two corners only. And a textured rectangle less than a texel wide in the texture it
// fills with the plain vertex colour (white dashes along the edges of plates). Following its pairing,
// the second triangle of such a pair gets vertices of its own, so that SDL draws both as the triangles
// they are.
bool UnderATexel(const SubmittedBatch& s, int first, int textureWidth, int textureHeight) {
    float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
    for (int k = first * 3; k < first * 3 + 6; ++k) {
        const SDL_FPoint uv = s.vertices[static_cast<size_t>(s.indices[static_cast<size_t>(k)])].tex_coord;
        u0 = std::min(u0, uv.x);
        u1 = std::max(u1, uv.x);
        v0 = std::min(v0, uv.y);
        v1 = std::max(v1, uv.y);
    }
    return (u1 - u0) * static_cast<float>(textureWidth) < 1.5f || (v1 - v0) * static_cast<float>(textureHeight) < 1.5f;
}

void SeparateFalseRectangles(SubmittedBatch& s, int textureWidth, int textureHeight) {
    const int triangles = static_cast<int>(s.indices.size() / 3);
    bool waiting = false;  // SDL holds the previous triangle to pair with this one
    for (int t = 0; t < triangles; ++t) {
        if (!waiting) {
            waiting = true;
            continue;
        }
        if (!s.TakenForRectangle(t - 1)) continue;
        const SDL_Color first = s.vertices[static_cast<size_t>(s.indices[static_cast<size_t>(t * 3)])].color;
        bool oneColour = true;  // SDL also wants one colour at the corners it reads; check all six
        for (int k = (t - 1) * 3; k < t * 3 + 3; ++k) {
            const SDL_Color c = s.vertices[static_cast<size_t>(s.indices[static_cast<size_t>(k)])].color;
            oneColour = oneColour && c.r == first.r && c.g == first.g && c.b == first.b && c.a == first.a;
        }
        if (s.FormsRectangle(t - 1) && !(s.texture && UnderATexel(s, t - 1, textureWidth, textureHeight))) {
            if (oneColour) waiting = false;  // drawn as the rectangle it is
            continue;
        }
        for (int k = t * 3; k < t * 3 + 3; ++k) {
            const SDL_Vertex copy = s.vertices[static_cast<size_t>(s.indices[static_cast<size_t>(k)])];
            s.vertices.push_back(copy);
            s.indices[static_cast<size_t>(k)] = static_cast<int>(s.vertices.size()) - 1;
        }
    }
}

}  // namespace

size_t SdlDrawBackend::textureBytes() const {
    size_t bytes = 0;
    for (const Uploaded& u : textures_)
        if (u.texture || !u.texels.empty()) bytes += static_cast<size_t>(u.width) * static_cast<size_t>(u.height) * 4;
    return bytes;
}

// Textures the game released (fonts' and sprites' caches let go of images nobody shows) give back
// their copies here too.
void SdlDrawBackend::DropReleased() {
    for (size_t i = 0; i < textures_.size(); ++i) {
        Uploaded& u = textures_[i];
        if (!u.texture && u.texels.empty()) continue;
        const TextureData* data = Textures::Get(static_cast<TextureId>(i + 1));
        if (data && !data->pixels.empty()) continue;
        if (u.texture) SDL_DestroyTexture(u.texture);
        u = {};
    }
}

void SdlDrawBackend::Submit(const DrawList& list, std::vector<SubmittedBatch>& out, std::vector<SubmittedBatch>* last) {
    constexpr long long SWEEP_EVERY = 120;
    if (++submitCount_ % SWEEP_EVERY == 0) DropReleased();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    out.resize(list.batches().size());
    size_t n = 0;
    for (const DrawBatch& batch : list.batches()) {
        SubmittedBatch& s = out[n++];
        const Uploaded* uploaded = batch.texture ? Upload(batch.texture) : nullptr;
        SDL_Texture* texture = uploaded && !drawingOwn_ ? TextureFor(batch.texture) : nullptr;
        const TextureData* data = uploaded ? Textures::Get(batch.texture) : nullptr;
        const uint64_t revision = data ? data->revision : 0;
        if (last && n - 1 < last->size() && SameSource((*last)[n - 1], batch, revision, width, height)) {
            // Taken over; the last frame's entry is not looked at again (its batch is unchanged).
            std::swap(s, (*last)[n - 1]);
            s.unchanged = true;
            continue;
        }
        s.unchanged = false;
        s.sourceVertices = batch.vertices;
        s.sourceIndices = batch.indices;
        s.sourceBlend = batch.blend;
        s.sourceClip = batch.clip;
        s.outputWidth = width;
        s.outputHeight = height;
        s.texture = batch.texture;
        s.clipped = batch.clipped;
        s.split = s.prepared = false;
        s.vertices.clear();
        s.indices.clear();
        s.runs.clear();
        s.sdlTexture = texture;
        s.revision = revision;
        s.blend = SdlBlend(batch.blend);
        s.clip = {};
        if (batch.clipped)
            s.clip = {static_cast<int>(std::floor(batch.clip.x)), static_cast<int>(std::floor(batch.clip.y)),
                      static_cast<int>(std::ceil(batch.clip.width)), static_cast<int>(std::ceil(batch.clip.height))};
        if (batch.indices.empty() || (batch.clipped && (s.clip.w <= 0 || s.clip.h <= 0))) continue;
        if (batch.texture && !uploaded) continue;  // a freed or empty image draws nothing
        // Blending a fully opaque source gives the source itself: copied straight, it costs far less.
        if (s.blend == SDL_BLENDMODE_BLEND && CoversOpaque(batch)) s.blend = SDL_BLENDMODE_NONE;
        // One screen-aligned rectangle (before any cut into smaller triangles, which cover the same pixels).
        bool rectangle = false;
        if (snap_ && batch.vertices.size() == 4 && batch.indices.size() == 6) {
            ConvertVertices(batch.vertices, corners_);
            rectangle = IsScreenRectangle(corners_, batch.indices);
        }
        // SDL's quirks below; our rasteriser draws the triangles as they are.
        if (snap_ && !drawingOwn_ && data &&
            SplitLongTriangles(batch, data->width, data->height, splitVertices_, splitIndices_)) {
            ConvertVertices(splitVertices_, s.vertices);
            s.indices = splitIndices_;
            s.split = true;
        } else {
            ConvertVertices(batch, s.vertices);
            s.indices = batch.indices;
        }
        if (snap_ && !drawingOwn_) SeparateFalseRectangles(s, data ? data->width : 0, data ? data->height : 0);
        s.prepared = PreparedFits(s, rectangle);
        s.FindRuns(width, height);
    }
}

namespace {

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    return SDL_IntersectRect(&a, &b, &r) ? r : SDL_Rect{0, 0, 0, 0};
}

}  // namespace

void SdlDrawBackend::Render(const std::vector<SubmittedBatch>& batches) {
    for (const SubmittedBatch& b : batches) {
        if (b.indices.empty() || (b.clipped && (b.clip.w <= 0 || b.clip.h <= 0))) continue;
        SDL_RenderSetClipRect(renderer_, b.clipped ? &b.clip : nullptr);
        if (b.prepared) {
            SDL_Rect area{};
            if (Prepared* copy = PreparedCopy(b, area); copy && copy->texture) {
                SDL_RenderSetClipRect(renderer_, b.clipped ? &b.clip : nullptr);  // making a copy moves the target
                const Uint8 alpha = b.vertices[0].color.a;
                SDL_SetTextureBlendMode(copy->texture, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(copy->texture, alpha);
                SDL_RenderCopy(renderer_, copy->texture, &area, &area);
                continue;
            }
        }
        const auto mode = static_cast<SDL_BlendMode>(b.blend);
        if (b.sdlTexture) SDL_SetTextureBlendMode(b.sdlTexture, mode);
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_RenderGeometry(renderer_, b.sdlTexture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                           b.indices.data(), static_cast<int>(b.indices.size()));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDrawBackend::RenderOwn(const std::vector<SubmittedBatch>& batches, const SDL_Rect& region,
                               const RasterTarget& onto, size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, batches.size()); ++i) {
        const SubmittedBatch& b = batches[i];
        if (b.indices.empty()) continue;
        const SDL_Rect clip = b.clipped ? Intersect(b.clip, region) : region;
        if (clip.w <= 0 || clip.h <= 0) continue;
        if (b.prepared) {
            SDL_Rect area{};
            if (Prepared* copy = PreparedCopy(b, area); copy && !copy->pixels.empty()) {
                SoftRaster::Copy(onto, copy->pixels.data(), Intersect(area, clip), b.vertices[0].color.a);
                continue;
            }
        }
        const Uploaded* texture = b.texture ? Upload(b.texture) : nullptr;
        if (b.texture && !texture) continue;
        const RasterImage image = texture ? RasterImage{texture->texels.data(), texture->width, texture->height}
                                          : RasterImage{};
        if (!SDL_HasIntersection(&b.bounds, &clip)) continue;
        for (const SubmittedBatch::Run& run : b.runs) {
            if (!SDL_HasIntersection(&run.bounds, &clip)) continue;
            SoftRaster::Triangles(onto, clip, b.vertices.data(), b.indices.data() + run.first * 3,
                                  static_cast<size_t>(run.last - run.first + 1) * 3, texture ? &image : nullptr,
                                  b.blend);
        }
    }
}

void SdlDrawBackend::Draw(const DrawList& list) {
    drawingOwn_ = false;
    Submit(list, frame_, nullptr);
    Render(frame_);
    previous_.clear();  // what the output shows is no longer the kept frame
    kept_.valid = false;
}

bool SdlDrawBackend::EnsureFrame(int width, int height) {
    if (kept_.present && kept_.width == width && kept_.height == height) return true;
    if (kept_.present) SDL_DestroyTexture(kept_.present);
    prefix_ = {};
    kept_ = {};
    kept_.present = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!kept_.present) {
        Log::Warning(std::string("Render: no frame of our own, SDL draws every frame: ") + SDL_GetError());
        own_ = false;
        for (Uploaded& u : textures_) {  // uploaded for SDL from now on
            if (u.texture) SDL_DestroyTexture(u.texture);
            u = {};
        }
        return false;
    }
    SDL_SetTextureBlendMode(kept_.present, SDL_BLENDMODE_NONE);
    kept_.width = width;
    kept_.height = height;
    kept_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return true;
}

// The batches at the front that are the same as the last frame's; once that many have stayed so for a
// few frames, the prefix picture is drawn (whole, from the clear colour) and used until one of them
// changes. Exact: it holds what the whole frame holds after those batches, everywhere.
void SdlDrawBackend::UpdatePrefix(uint32_t clear) {
    constexpr int STEADY_FRAMES = 3;
    size_t first = 0;
    while (first < frame_.size() && frame_[first].unchanged) ++first;
    if (prefix_.valid && first >= prefix_.count) return;
    prefix_.valid = false;
    if (first != prefix_.candidate) {
        prefix_.candidate = first;
        prefix_.steady = 0;
        return;
    }
    if (first == 0 || ++prefix_.steady < STEADY_FRAMES) return;
    const SDL_Rect whole{0, 0, kept_.width, kept_.height};
    prefix_.pixels.resize(kept_.pixels.size());
    const RasterTarget onto{prefix_.pixels.data(), kept_.width, kept_.height};
    SoftRaster::Fill(onto, whole, clear);
    RenderOwn(frame_, whole, onto, 0, first);
    prefix_.count = first;
    prefix_.valid = true;
}

// We draw the frame in memory, redrawing only the rectangles where this frame's triangles differ from
// the last one's (everywhere else the same triangles in the same order over the same clear colour give
// the same pixels), and the output gets a straight copy of it.
void SdlDrawBackend::DrawFrame(const DrawList& list, Color clear) {
    int width = 0, height = 0;
    const bool own = own_ && SDL_GetRenderTarget(renderer_) == nullptr &&
                     SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 && width > 0 && height > 0 &&
                     EnsureFrame(width, height);
    if (!own) {
        Clear(clear);
        Draw(list);
        lastDrawnPixels_ = static_cast<long long>(width) * height;
        return;
    }
    drawingOwn_ = true;
    Submit(list, frame_, kept_.valid && keepFrame_ ? &previous_ : nullptr);
    const uint32_t clearPixel = static_cast<uint32_t>(Channel(clear.a)) << 24 |
                                static_cast<uint32_t>(Channel(clear.r)) << 16 |
                                static_cast<uint32_t>(Channel(clear.g)) << 8 | Channel(clear.b);
    const bool sameClear = kept_.valid && kept_.clear == clearPixel;
    const SDL_Rect whole{0, 0, width, height};
    std::vector<SDL_Rect> damage;
    bool redrawAll = !sameClear || !keepFrame_;
    if (!redrawAll) {
        damage = FrameDamage::Between(previous_, frame_, width, height);
        redrawAll = FrameDamage::Area(damage) * 10 > FrameDamage::Area({whole}) * 6;  // most of it: one pass
    }
    if (redrawAll) damage = {whole};
    if (!sameClear) prefix_.valid = false;
    UpdatePrefix(clearPixel);
    const size_t from = prefix_.valid ? prefix_.count : 0;
    const RasterTarget onto = kept_.Target();
    for (const SDL_Rect& r : damage) {
        if (from > 0) SoftRaster::Copy(onto, prefix_.pixels.data(), r);
        else SoftRaster::Fill(onto, r, clearPixel);
        RenderOwn(frame_, r, onto, from);
        SDL_UpdateTexture(kept_.present, &r, kept_.pixels.data() + static_cast<size_t>(r.y) * width + r.x, width * 4);
    }
    lastDrawnPixels_ = FrameDamage::Area(damage);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, kept_.present, nullptr, nullptr);
    kept_.clear = clearPixel;
    kept_.valid = true;
    std::swap(previous_, frame_);
}

}  // namespace engine
