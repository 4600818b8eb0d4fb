/*
 * Keeps one shared state: the registered sources, the output size, the clear colour and a single
 * draw list. BuildFrame empties that list and has the sources refill it; LastFrame returns the
 * same list without rebuilding, so an earlier reference shows the newest build. Sources are held
 * as raw pointers, not owned, so each must be removed before it is destroyed.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct RendererState {
    std::vector<DrawSource*> sources;
    int width = Renderer::DEFAULT_WIDTH;
    int height = Renderer::DEFAULT_HEIGHT;
    Color clear = Color(0.16f, 0.2f, 0.27f, 1);
    DrawList frame;
};
RendererState& R() {
    static RendererState s;
    return s;
}

}  // namespace

void Renderer::AddSource(DrawSource* source) {
    auto& s = R();
    // Null and repeated sources are ignored, so one source emits at most once per frame.
    if (source && std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end())
        s.sources.push_back(source);
}

void Renderer::RemoveSource(DrawSource* source) { std::erase(R().sources, source); }

int Renderer::screenWidth() { return R().width; }
int Renderer::screenHeight() { return R().height; }

void Renderer::SetScreenSize(int width, int height) {
    R().width = std::max(1, width);
    R().height = std::max(1, height);
}

void Renderer::SetScreenSizeFromSettings() {
    // Each side is checked alone: a width of 9000 becomes 540 while a height of 1200 stays.
    auto side = [](const char* key, int fallback) {
        const int value = Settings::GetInt(key, fallback);
        if (value >= 1 && value <= MAX_SCREEN_SIDE) return value;
        Log::Warning(std::string("Window: ") + key + " " + std::to_string(value) + " is outside 1 to " +
                     std::to_string(MAX_SCREEN_SIDE) + "; using " + std::to_string(fallback));
        return fallback;
    };
    const int width = side("window.width", DEFAULT_WIDTH);
    const int height = side("window.height", DEFAULT_HEIGHT);
    SetScreenSize(width, height);
}

const DrawList& Renderer::BuildFrame() {
    auto& s = R();
    s.frame.Clear();
    // A copy: a source may add or remove sources while it emits.
    std::vector<DrawSource*> sources = s.sources;
    // Stable, so sources with equal DrawOrder keep the order they were added in.
    std::stable_sort(sources.begin(), sources.end(),
                     [](DrawSource* a, DrawSource* b) { return a->DrawOrder() < b->DrawOrder(); });
    for (DrawSource* source : sources) {
        // An earlier Emit may have removed this source, and its pointer may dangle; one added
        // meanwhile waits for the next build.
        if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end()) continue;
        source->Emit(s.frame, s.width, s.height);
    }
    for (const DrawBatch& batch : s.frame.batches())
        if (batch.texture) Textures::MarkDrawn(batch.texture, Time::frameCount);
    return s.frame;
}

const DrawList& Renderer::LastFrame() { return R().frame; }

Color Renderer::clearColor() { return R().clear; }
void Renderer::SetClearColor(Color color) { R().clear = color; }
int Renderer::SourceCount() { return static_cast<int>(R().sources.size()); }

}  // namespace engine
