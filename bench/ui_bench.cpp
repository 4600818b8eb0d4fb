// A 500-element screen (rows of buttons with labels and icons in layout groups): layout plus one tap
// per frame, and offscreen drawing at 1080x1920 against submitting the same triangles straight to SDL.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawBackend.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr int ROWS = 20, CELLS = 8;  // 20 rows of (panel + 8 x (button, label, icon)) = 500 elements

struct Screen {
    std::vector<engine::Vector2> tapPoints;
    int elements = 0;
};

Screen& TheScreen() {
    static Screen screen = [] {
        Screen s;
        engine::AppConfig config;
        config.headless = true;
        config.logToFile = false;
        config.dataDir = "/tmp/plankora-ui-bench";
        engine::Application::Init(config);
        engine::Renderer::SetScreenSize(WIDTH, HEIGHT);
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
        auto* column = engine::UIFactory::CreateRect(canvas->transform(), "Rows", {0, 0}, {1060, 1900});
        auto* vertical = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        vertical->spacing = 4;
        vertical->childAlignment = engine::TextAnchor::MiddleCenter;
        for (int r = 0; r < ROWS; ++r) {
            engine::Image* row = engine::UIFactory::CreateImage(column->transform(), "Row" + std::to_string(r), {0, 0},
                                                                {1060, 90}, engine::UIStyle::PANEL, 24);
            ++s.elements;
            auto* horizontal = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
            horizontal->spacing = 6;
            horizontal->padding = engine::RectOffset::All(6);
            horizontal->childAlignment = engine::TextAnchor::MiddleCenter;
            for (int c = 0; c < CELLS; ++c) {
                engine::Image* button = engine::UIFactory::CreateImage(
                    row->transform(), "Cell" + std::to_string(c), {0, 0}, {124, 76},
                    c % 2 ? engine::UIStyle::PRIMARY : engine::UIStyle::SECONDARY, 20);
                button->gameObject()->AddComponent<engine::Button>();
                engine::UIFactory::CreateText(button->transform(), "Label", "L" + std::to_string(r * CELLS + c + 1), 30,
                                              {16, 0}, {80, 60}, engine::UIStyle::TEXT_LIGHT,
                                              engine::TextAnchor::MiddleCenter, true);
                engine::UIFactory::CreateImage(button->transform(), "Icon", {-40, 0}, {30, 30},
                                               engine::UIStyle::ACCENT, 15)
                    ->raycastTarget = false;
                s.elements += 3;
            }
        }
        engine::Canvas::ForceUpdateCanvases();
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            s.tapPoints.push_back(b->gameObject()->GetComponent<engine::RectTransform>()->WorldCenter());
        return s;
    }();
    return screen;
}

double g_oursMs = 0, g_directMs = 0;

// One frame of UI input: the layout pass and the hit test of the pointer's press or release.
void BM_LayoutAndTap(benchmark::State& state) {
    Screen& s = TheScreen();
    size_t i = 0;
    for (auto _ : state) {
        engine::Vector2 p = s.tapPoints[(i / 2) % s.tapPoints.size()];
        bool press = i % 2 == 0;
        engine::EventSystem::Process({p, press, !press, press, {}});
        benchmark::DoNotOptimize(engine::EventSystem::pointer().pointerCurrentRaycast);
        ++i;
    }
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_LayoutAndTap)->Unit(benchmark::kMicrosecond);

// Our path: layout, the canvas's triangles into a draw list, drawn by our backend on a software surface.
void BM_DrawOurs(benchmark::State& state) {
    TheScreen();
    engine::OffscreenTarget target(WIDTH, HEIGHT);
    target.Draw(engine::Renderer::BuildFrame(), engine::Color::black());  // text textures made and uploaded
    auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        target.Draw(engine::Renderer::BuildFrame(), engine::Color::black());
        ++frames;
    }
    g_oursMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(frames);
    state.counters["triangles"] = static_cast<double>(engine::Renderer::LastFrame().TriangleCount());
}
BENCHMARK(BM_DrawOurs)->Unit(benchmark::kMillisecond);

// The floor: the very same triangles, converted once, submitted straight to SDL on an identical surface.
void BM_DrawDirectSdl(benchmark::State& state) {
    TheScreen();
    const engine::DrawList list = engine::Renderer::BuildFrame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    engine::SdlDrawBackend converter(renderer);  // converts vertices exactly as our backend does
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool clipped = false;
        SDL_Rect clip{};
        std::vector<SDL_Vertex> vertices;
        const std::vector<int>* indices = nullptr;
    };
    std::vector<Batch> batches;
    std::vector<SDL_Texture*> uploaded(4096, nullptr);
    for (const engine::DrawBatch& b : list.batches()) {
        Batch out;
        if (b.texture) {
            if (static_cast<size_t>(b.texture) >= uploaded.size()) uploaded.resize(static_cast<size_t>(b.texture) + 1);
            SDL_Texture*& t = uploaded[static_cast<size_t>(b.texture)];
            if (!t) {
                const engine::TextureData* data = engine::Textures::Get(b.texture);
                t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, data->width,
                                      data->height);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_UpdateTexture(t, nullptr, data->pixels.data(), data->width * 4);
            }
            out.texture = t;
        }
        out.clipped = b.clipped;
        out.clip = {static_cast<int>(b.clip.x), static_cast<int>(b.clip.y), static_cast<int>(b.clip.width),
                    static_cast<int>(b.clip.height)};
        converter.ConvertVertices(b, out.vertices);
        out.indices = &b.indices;
        batches.push_back(std::move(out));
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Batch& b : batches) {
            SDL_RenderSetClipRect(renderer, b.clipped ? &b.clip : nullptr);
            SDL_RenderGeometry(renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices->data(), static_cast<int>(b.indices->size()));
        }
        SDL_RenderPresent(renderer);
        ++frames;
    }
    g_directMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(frames);
    for (SDL_Texture* t : uploaded)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawDirectSdl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_oursMs > 0 && g_directMs > 0) {
        std::printf("\nUI drawing at %dx%d, %d elements: ours %.2f ms, straight SDL %.2f ms, ratio %.2fx (target <= 2x)\n",
                    WIDTH, HEIGHT, TheScreen().elements, g_oursMs, g_directMs, g_oursMs / g_directMs);
    }
    engine::Application::Shutdown();
    return 0;
}
