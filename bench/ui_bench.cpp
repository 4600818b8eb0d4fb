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

#include "Interleaved.h"

namespace {

constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr int ROWS = 20, CELLS = 8;  // 20 rows of (panel + 8 x (button, label, icon)) = 500 elements

// The tap points are button centres in world coordinates, taken after layout; the element count is
// added up while the screen is built.
struct Screen {
    std::vector<engine::Vector2> tapPoints;
    int elements = 0;
};

// The first caller starts the engine and builds the screen; later callers get the same one.
// Whatever needs the engine running must call this first, which is why the drawing benchmarks do
// so even though they ignore the result.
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
            // Counts the row panel; each cell below adds three more. The canvas and the column
            // that holds the rows are not counted.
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
                // Labels number the cells from 1 across the whole screen: row 2, cell 3 shows 2 *
                // 8 + 3 + 1 = L20.
                engine::UIFactory::CreateText(button->transform(), "Label", "L" + std::to_string(r * CELLS + c + 1), 30,
                                              {16, 0}, {80, 60}, engine::UIStyle::TEXT_LIGHT,
                                              engine::TextAnchor::MiddleCenter, true);
                // The icon takes no raycasts, so a tap on it reaches the button beneath.
                // PlainScreen marks its icon rectangles the same way.
                engine::UIFactory::CreateImage(button->transform(), "Icon", {-40, 0}, {30, 30},
                                               engine::UIStyle::ACCENT, 15)
                    ->raycastTarget = false;
                s.elements += 3;
            }
        }
        // The centres read next depend on the layout groups having placed their children, so the
        // layout is forced now instead of waiting for a frame.
        engine::Canvas::ForceUpdateCanvases();
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            s.tapPoints.push_back(b->gameObject()->GetComponent<engine::RectTransform>()->WorldCenter());
        return s;
    }();
    return screen;
}

// Average milliseconds per frame, written by the two drawing benchmarks and read by main. Zero
// means that the benchmark did not run.
double g_oursMs = 0, g_directMs = 0;

// One frame of UI input: the layout pass and the hit test of the pointer's press or release.
void BM_LayoutAndTap(benchmark::State& state) {
    Screen& s = TheScreen();
    size_t i = 0;
    for (auto _ : state) {
        // Halving the counter makes a press and its release share a point: 0 and 1 use the first
        // point, 2 and 3 the second. With 160 buttons the sequence repeats after 640 / 2 = 320
        // iterations.
        engine::Vector2 p = s.tapPoints[(i / 2) % s.tapPoints.size()];
        bool press = i % 2 == 0;
        engine::EventSystem::Process({p, press, !press, press, {}});
        benchmark::DoNotOptimize(engine::EventSystem::pointer().pointerCurrentRaycast);
        ++i;
    }
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_LayoutAndTap)->Unit(benchmark::kMicrosecond);

// The same screen as plain rectangles: the rows stacked and centred, the cells spread along each row,
// label and icon placed in each cell, then the topmost tappable rectangle under the pointer.
struct PlainRect {
    // Pixels with y growing downwards. The left and top edges belong to the rectangle, the right
    // and bottom edges do not.
    float x0, y0, x1, y1;
    // False for rectangles a tap passes through, which here are the icons.
    bool target;
};
// Layout must run before Tap, because Tap searches the rectangles that Layout leaves. Both indexes
// point into that list, and -1 stands for nothing.
struct PlainScreen {
    std::vector<PlainRect> rects;
    int pressed = -1, hit = -1;

    void Layout() {
        // Clearing keeps the vector's memory, so from the second call on the layout is arithmetic
        // without allocation.
        rects.clear();
        const float rowW = 1060, rowH = 90, rowGap = 4, cellW = 124, cellH = 76, cellGap = 6, pad = 6;
        // 20 * 90 + 19 * 4 = 1876 high, which leaves 22 above and below. Rows then start at 22,
        // 116, 210 and so on, 94 apart.
        float columnH = ROWS * rowH + (ROWS - 1) * rowGap;
        float top = (HEIGHT - columnH) / 2;
        for (int r = 0; r < ROWS; ++r) {
            float ry0 = top + static_cast<float>(r) * (rowH + rowGap), rx0 = (WIDTH - rowW) / 2;
            rects.push_back({rx0, ry0, rx0 + rowW, ry0 + rowH, true});
            // 8 * 124 + 7 * 6 = 1034 wide, against 1060 - 12 = 1048 inside the padding. The spare
            // 14 is split evenly, so the first cell starts at 10 + 6 + 7 = 23.
            float cellsW = CELLS * cellW + (CELLS - 1) * cellGap;
            float left = rx0 + pad + (rowW - 2 * pad - cellsW) / 2;
            for (int c = 0; c < CELLS; ++c) {
                float cx0 = left + static_cast<float>(c) * (cellW + cellGap), cy0 = ry0 + (rowH - cellH) / 2;
                rects.push_back({cx0, cy0, cx0 + cellW, cy0 + cellH, true});
                float mx = cx0 + cellW / 2, my = cy0 + cellH / 2;
                // The label is 80 by 60 and centred 16 right of the cell's middle; the icon is 30
                // square and centred 40 left of it. These repeat the offsets and sizes given in
                // TheScreen and have to change together with them.
                rects.push_back({mx + 16 - 40, my - 30, mx + 16 + 40, my + 30, true});
                rects.push_back({mx - 40 - 15, my - 15, mx - 40 + 15, my + 15, false});
            }
        }
    }
    void Tap(engine::Vector2 p, bool press) {
        hit = -1;
        // Parents are pushed before their children, so walking backwards meets the topmost
        // rectangle first. In the first cell the row is 0, the button 1, the label 2 and the icon
        // 3; a tap on the cell's middle stops at 2.
        for (int i = static_cast<int>(rects.size()) - 1; i >= 0; --i) {
            const PlainRect& r = rects[static_cast<size_t>(i)];
            if (r.target && p.x >= r.x0 && p.x < r.x1 && p.y >= r.y0 && p.y < r.y1) {
                hit = i;
                break;
            }
        }
        // A release always clears the pressed index, and a press that hits nothing leaves it at -1
        // as well.
        pressed = press ? hit : -1;
    }
};

// Our path: layout, the canvas's triangles into a draw list, drawn by our backend on a software surface
// (whole every frame: the screen stands still, and a kept frame would draw nothing again).
void BM_DrawOurs(benchmark::State& state) {
    TheScreen();
    engine::OffscreenTarget target(WIDTH, HEIGHT, false);
    target.Draw(engine::Renderer::BuildFrame(), engine::Color::black());  // text textures made and uploaded
    auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        target.Draw(engine::Renderer::BuildFrame(), engine::Color::black());
        ++frames;
    }
    // The library may call this function several times with growing iteration counts. Each call
    // overwrites the average, so the value left for main is from the last one.
    g_oursMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(frames);
    state.counters["triangles"] = static_cast<double>(engine::Renderer::LastFrame().TriangleCount());
}
BENCHMARK(BM_DrawOurs)->Unit(benchmark::kMillisecond);

// The floor: the very same triangles, converted once, submitted straight to SDL on an identical surface.
void BM_DrawDirectSdl(benchmark::State& state) {
    TheScreen();
    // Kept alive for the whole function, because the batches below point at its index arrays
    // instead of copying them.
    const engine::DrawList list = engine::Renderer::BuildFrame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    engine::SdlDrawBackend converter(renderer);  // converts vertices exactly as our backend does
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool clipped = false;
        SDL_Rect clip{};
        std::vector<SDL_Vertex> vertices;
        // Borrowed from the draw list, unlike the vertices, which each batch owns.
        const std::vector<int>* indices = nullptr;
    };
    std::vector<Batch> batches;
    // Indexed by the engine's texture number, so batches that share a texture upload it once. Zero
    // means untextured and is never looked up.
    std::vector<SDL_Texture*> uploaded(4096, nullptr);
    for (const engine::DrawBatch& b : list.batches()) {
        Batch out;
        if (b.texture) {
            // Grows to fit a larger number: 5000 needs 5001 slots. This must come before the
            // reference below is taken, since resizing can move the elements.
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
        // The casts drop fractions, so a clip starting at 10.7 starts at pixel 10.
        out.clip = {static_cast<int>(b.clip.x), static_cast<int>(b.clip.y), static_cast<int>(b.clip.width),
                    static_cast<int>(b.clip.height)};
        // Conversion happens here, ahead of the clock, so the timed loop pays only for what SDL
        // itself does.
        converter.ConvertVertices(b, out.vertices);
        out.indices = &b.indices;
        batches.push_back(std::move(out));
    }
    // Applies to batches without a texture; textured ones use the blend mode set on their texture.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        SDL_RenderSetClipRect(renderer, nullptr);
        // Opaque black, the same background that BM_DrawOurs draws on.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Batch& b : batches) {
            // The clip is renderer state that outlasts a draw call, so an unclipped batch has to
            // switch off the one before it.
            SDL_RenderSetClipRect(renderer, b.clipped ? &b.clip : nullptr);
            SDL_RenderGeometry(renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices->data(), static_cast<int>(b.indices->size()));
        }
        // SDL may queue geometry. Presenting runs whatever is still waiting, which keeps the
        // actual drawing inside the timed frame.
        SDL_RenderPresent(renderer);
        ++frames;
    }
    g_directMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(frames);
    // Textures go before the renderer they belong to, and the surface goes last because the
    // renderer draws into it.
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
    // A mistyped flag ends the program here, before any benchmark or the engine has started.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    {
        Screen& screen = TheScreen();
        PlainScreen plain;
        // Each side has its own counter, so both go through the same points and the same
        // alternation of press and release, however their turns fall.
        size_t ours = 0, theirs = 0;
        bench::Interleaved tap = bench::Interleave(
            300, 20,
            [&] {
                engine::Vector2 p = screen.tapPoints[(ours / 2) % screen.tapPoints.size()];
                bool press = ours++ % 2 == 0;
                engine::EventSystem::Process({p, press, !press, press, {}});
                benchmark::DoNotOptimize(engine::EventSystem::pointer().pointerCurrentRaycast);
            },
            [&] {
                engine::Vector2 p = screen.tapPoints[(theirs / 2) % screen.tapPoints.size()];
                bool press = theirs++ % 2 == 0;
                // Laid out again for every tap, because the figure being compared is layout plus
                // hit test.
                plain.Layout();
                // World y grows upwards and the plain rectangles count from the top: a point at
                // 1853 becomes 1920 - 1853 = 67, the middle of the first row.
                plain.Tap({p.x, HEIGHT - p.y}, press);
                benchmark::DoNotOptimize(plain.hit);
            });
        std::printf("\nUI layout plus hit test, %d elements, against plain rectangle arithmetic doing the same, "
                    "interleaved (medians of %d rounds): ours %.2f us, plain %.2f us, ratio %.2fx\n",
                    screen.elements, tap.rounds, tap.ours * 1e6, tap.baseline * 1e6, tap.Ratio());
    }
    // Both averages exist only if neither drawing benchmark was filtered out; the check also keeps
    // the division away from zero.
    if (g_oursMs > 0 && g_directMs > 0) {
        std::printf("\nUI drawing at %dx%d, %d elements: ours %.2f ms, straight SDL %.2f ms, ratio %.2fx (target <= 2x)\n",
                    WIDTH, HEIGHT, TheScreen().elements, g_oursMs, g_directMs, g_oursMs / g_directMs);
    }
    engine::Application::Shutdown();
    return 0;
}
