/*
 * Turns UTF-8 text into white textures through SDL_ttf and measures it, opening each font face and
 * size on first use. Render first drops the cache if the texture generation has moved on, then
 * looks the text up, and only on a miss rasterises it, evicts stale entries and creates a texture.
 * Measure and LineHeight use the opened fonts but not the image cache. All of it shares one
 * FontState, which starts SDL_ttf once and closes the fonts before shutting it down.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr size_t CACHE_SOFT_LIMIT = 2048;
constexpr long long EVICT_AFTER_FRAMES = 600;
constexpr int MIN_PIXEL_SIZE = 4;
constexpr int MAX_PIXEL_SIZE = 512;

const char* FacePath(FontFace face) {
    switch (face) {
        case FontFace::Regular: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case FontFace::Bold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        case FontFace::Icons: return "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
    }
    return "";
}

struct CachedText {
    TextImage image;
    long long lastUsed = 0;
};

struct FontState {
    bool initTried = false;
    bool ttfReady = false;
    // Indexed by the FontFace value, so a new face needs a longer array.
    bool missingLogged[3] = {false, false, false};
    int generation = -1;
    std::map<std::pair<int, int>, TTF_Font*> fonts;  // (face, size)
    std::unordered_map<std::string, CachedText> cache;
    ~FontState() {
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
        if (ttfReady) TTF_Quit();
    }
};
FontState& F() {
    static FontState s;
    return s;
}

bool EnsureTtf() {
    auto& s = F();
    // Start-up is attempted once; after a failure later calls return false without trying again.
    if (!s.initTried) {
        s.initTried = true;
        s.ttfReady = TTF_WasInit() || TTF_Init() == 0;
        if (!s.ttfReady) Log::Error(std::string("Font: SDL_ttf failed: ") + TTF_GetError());
    }
    return s.ttfReady;
}

TTF_Font* GetFont(FontFace face, int pixelSize) {
    if (!EnsureTtf()) return nullptr;
    auto& s = F();
    // Sizes outside 4 to 512 share the font at the nearer limit, so size 2 uses the same font as
    // 4.
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(FacePath(face), pixelSize);
    if (!font) {
        int f = static_cast<int>(face);
        if (!s.missingLogged[f]) {
            s.missingLogged[f] = true;
            Log::Error(std::string("Font: cannot open ") + FacePath(face) + ": " + TTF_GetError());
        }
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    s.fonts[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

// Texture ids die with Textures::Clear; start the cache afresh then.
void SyncGeneration() {
    auto& s = F();
    if (s.generation != Textures::Generation()) {
        // The entries are dropped without Textures::Release, since their ids belong to the earlier
        // generation.
        s.cache.clear();
        s.generation = Textures::Generation();
    }
}

void EvictUnused() {
    auto& s = F();
    // The limit is soft: below 2048 entries nothing is scanned, and from there on entries in
    // recent use stay, so the cache can keep growing.
    if (s.cache.size() < CACHE_SOFT_LIMIT) return;
    long long now = Time::frameCount;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        // Being drawn counts as use just as a Render lookup does. With its last use at frame 100,
        // an entry survives frame 700 and can go from frame 701.
        long long used = std::max(it->second.lastUsed, Textures::LastDrawn(it->second.image.texture));
        if (now - used > EVICT_AFTER_FRAMES) {
            Textures::Release(it->second.image.texture);
            it = s.cache.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<uint32_t> WhiteWithCoverage(SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<uint32_t> out;
    if (!argb) return out;
    out.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad them; the output is
        // packed without padding.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        // The alpha moves from the top byte to the lowest one, under white: 0x80FFFFFF becomes
        // 0xFFFFFF80.
        for (int x = 0; x < argb->w; ++x) out[static_cast<size_t>(y * argb->w + x)] = 0xFFFFFF00u | (row[x] >> 24);
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace

TextImage Fonts::Render(const std::string& utf8, FontFace face, int pixelSize) {
    if (utf8.empty()) return {};
    SyncGeneration();
    auto& s = F();
    // The text comes last, so colons inside it cannot make two different requests share a key.
    std::string key = std::to_string(static_cast<int>(face)) + ":" + std::to_string(pixelSize) + ":" + utf8;
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        it->second.lastUsed = Time::frameCount;
        return it->second.image;
    }
    TTF_Font* font = GetFont(face, pixelSize);
    if (!font) return {};
    SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks the text only at its own newlines.
    SDL_Surface* surface = utf8.find('\n') == std::string::npos
                               ? TTF_RenderUTF8_Blended(font, utf8.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
    if (!surface) {
        Log::Warning(std::string("Font: cannot render text: ") + TTF_GetError());
        return {};
    }
    TextImage image;
    image.width = surface->w;
    image.height = surface->h;
    std::vector<uint32_t> pixels = WhiteWithCoverage(surface);
    SDL_FreeSurface(surface);
    if (pixels.empty()) return {};
    EvictUnused();
    image.texture = Textures::Create("", image.width, image.height, std::move(pixels));
    s.cache[key] = CachedText{image, Time::frameCount};
    return image;
}

Vector2 Fonts::Measure(const std::string& utf8, FontFace face, int pixelSize) {
    if (utf8.empty()) return {};
    TTF_Font* font = GetFont(face, pixelSize);
    if (!font) return {};
    int widest = 0, lines = 0;
    size_t start = 0;
    // Going on while start equals the size counts the empty line after a final newline, so one
    // letter and a newline make two lines.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    // A single line takes the font's full height; several take one line skip each, the distance
    // from baseline to baseline.
    int height = lines == 1 ? TTF_FontHeight(font) : lines * TTF_FontLineSkip(font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

int Fonts::LineHeight(FontFace face, int pixelSize) {
    TTF_Font* font = GetFont(face, pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

bool Fonts::Available() {
    if (!EnsureTtf()) return false;
    // Asked for every text every frame: once the files are there, they are not looked for again.
    static bool found = false;
    if (found) return true;
    bool all = true;
    for (FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Icons}) {
        // The overload with an error code reports a failed lookup as absent instead of throwing.
        std::error_code ec;
        if (!std::filesystem::exists(FacePath(face), ec)) {
            all = false;
            GetFont(face, 16);  // logs once
        }
    }
    found = all;
    return all;
}

}  // namespace engine
