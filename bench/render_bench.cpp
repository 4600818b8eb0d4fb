// One board frame drawn offscreen at 1080x1920 through our renderer, and the very same triangles
// submitted straight to SDL_RenderGeometry on an identical software surface.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using engine::Color;
using engine::Vector2;

// Summary also draws at half this size in whole pixels, so keep both even.
constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int PLATES = 60;
constexpr int PINS = 100;

// Outlines a bar with round ends as 18 points, counter-clockwise. `length` includes the caps and
// must be at least twice `radius`, or the arc centres swap sides. Length 3.2 and radius 0.55 put
// the centres at ±1.05, where BuildBoard places the screws.
std::vector<Vector2> Capsule(float length, float radius) {
    std::vector<Vector2> pts;
    const int arc = 8;
    float half = length / 2 - radius;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= arc; ++i) {
            // Side 0 sweeps -90° to 90° around the right centre, side 1 90° to 270° around the
            // left. The straight edges come from joining the last point of one arc to the first of
            // the next.
            float a = engine::Mathf::PI * (static_cast<float>(i) / arc - 0.5f + static_cast<float>(side));
            float cx = side == 0 ? half : -half;
            pts.emplace_back(cx + std::cos(a) * radius, std::sin(a) * radius);
        }
    return pts;
}

// Scales x and y alike; a caller that needs more, like the backdrop, changes the transform through
// the returned renderer.
engine::SpriteRenderer* Add(std::shared_ptr<engine::Sprite> sprite, Vector2 at, float angle, float scale, int order,
                            Color color = Color::white()) {
    auto* go = engine::GameObject::Create("Piece");
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles({0, 0, angle});
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* r = go->AddComponent<engine::SpriteRenderer>(std::move(sprite));
    r->sortingOrder = order;
    r->color = color;
    return r;
}

// The physics benchmark's board: 60 plates in rows over the board, 100 pins, holes, a base plate.
void BuildBoard() {
    // Frames take their clear colour from Camera::main(), so this camera must exist before the
    // first one is drawn.
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 17.8f;
    camera->backgroundColor = Color(0.27f, 0.43f, 0.5f);

    engine::PolygonSpriteOptions plain;
    plain.look = engine::PolygonLook::Plain;
    plain.color = Color(0.24f, 0.27f, 0.35f);
    plain.rimWidth = 0.45f;
    std::vector<Vector2> frame = {{-10.5f, -15}, {10.5f, -15}, {10.5f, 12}, {-10.5f, 12}};
    // The backdrop: a full-screen opaque quad under everything.
    auto* backdrop = Add(engine::Sprites::Get("square"), {0, 0}, 0, 1, -10, Color(0.3f, 0.5f, 0.58f));
    backdrop->transform()->SetLocalScale({21, 37, 1});
    Add(engine::Sprites::Polygon(frame, plain), {0, 0}, 0, 1, 0);

    const Color colors[4] = {{0.93f, 0.6f, 0.3f}, {0.9f, 0.42f, 0.42f}, {0.45f, 0.75f, 0.4f}, {0.4f, 0.6f, 0.9f}};
    auto screw = engine::Sprites::Get("screw");
    auto hole = engine::Sprites::Get("hole");
    auto plateHole = engine::Sprites::Get("plate_hole");
    int pins = 0;
    for (int i = 0; i < PLATES; ++i) {
        Vector2 p(-8.5f + 3.4f * static_cast<float>(i % 6), 10.0f - 2.2f * static_cast<float>(i / 6));
        // A fixed spread from -45° to 44° that looks random but repeats in every run: plate 1 gets
        // 37 - 45 = -8°, plate 3 gets 21 - 45 = -24°.
        float angle = static_cast<float>((i * 37) % 90) - 45;
        engine::PolygonSpriteOptions wood;
        wood.color = colors[i % 4];
        // Plates take even orders 10 to 24 and their holes the odd one just above, so a plate with
        // a higher order covers a lower plate's holes. Board holes stay below at 2 and screws
        // above all at 30.
        auto* plate = Add(engine::Sprites::Polygon(Capsule(3.2f, 0.55f), wood), p, angle, 1, 10 + 2 * (i % 8));
        for (float end : {-1.05f, 1.05f}) {
            // Leaves the inner loop only. With two screws each, the first 50 plates use up the 100
            // pins, and the last ten are still drawn, bare.
            if (pins >= PINS) break;
            // The ends are plate-local. Going through the transform turns them with the plate, so
            // the screws stay on the cap centres at any angle.
            auto world = plate->transform()->TransformPoint({end, 0, 0});
            Add(hole, world, 0, 0.7f, 2);
            Add(plateHole, world, 0, 0.62f, 11 + 2 * (i % 8));
            Add(screw, world, 0, 0.62f, 30);
            ++pins;
        }
    }
    for (int i = 0; i < 12; ++i) Add(hole, {-8.0f + 1.45f * static_cast<float>(i), -13.0f}, 0, 0.7f, 2);
}

// The exact triangles of one built frame, converted once, submitted straight to SDL_RenderGeometry on
// a surface like the offscreen target's, with the same textures.
class DirectSubmission {
public:
    // Takes all it needs from the list: vertices are converted and indices copied here. Draw()
    // then pays for SDL's work alone and does not depend on later frames.
    DirectSubmission(const engine::DrawList& list, Color clear, int width, int height) : clear_(clear) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        // SDL textures belong to the renderer that made them, so this surface needs uploads of its
        // own and cannot borrow the offscreen target's.
        uploads_ = std::make_unique<engine::SdlDrawBackend>(renderer_);
        for (const engine::DrawBatch& b : list.batches()) {
            Batch out{b.texture ? uploads_->TextureFor(b.texture) : nullptr,
                      static_cast<SDL_BlendMode>(engine::SdlDrawBackend::SdlBlend(b.blend)), {}, b.indices};
            uploads_->ConvertVertices(b, out.vertices);
            batches_.push_back(std::move(out));
        }
    }
    ~DirectSubmission() {
        // The order matters. SDL_DestroyRenderer frees the renderer's textures, so the backend
        // must let go of them first, and the surface must outlast the software renderer drawing
        // into it. Left to member destruction, the backend would go last.
        uploads_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void Draw() {
        // Expects channels from 0 to 1 and rounds to the nearest step: 0.27 × 255 = 68.85 becomes
        // 69. Values outside that range would wrap.
        auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
        SDL_SetRenderDrawColor(renderer_, byte(clear_.r), byte(clear_.g), byte(clear_.b), 255);
        SDL_RenderClear(renderer_);
        for (const Batch& b : batches_) {
            // A texture carries its own blend mode, and batches may share a texture, so it is set
            // again for each batch. Batches without a texture use the renderer's draw blend mode,
            // set next.
            if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
            SDL_SetRenderDrawBlendMode(renderer_, b.blend);
            SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size()));
        }
        // SDL may queue draw calls until the present, so it must stay inside the timed call or the
        // rasterising could escape the clock.
        SDL_RenderPresent(renderer_);
    }

private:
    struct Batch {
        // Not owned: it comes from uploads_ and is null for an untextured batch.
        SDL_Texture* texture;
        SDL_BlendMode blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    Color clear_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlDrawBackend> uploads_;
    std::vector<Batch> batches_;
};

// Our whole path: build the frame from the scene, convert, draw. The targets draw every frame whole: the
// scene stands still, and a kept frame would draw nothing again.
void OurFrame(engine::OffscreenTarget& target) {
    // Every call builds the frame anew, so the measured time includes walking the scene and
    // batching, which DirectSubmission does not repeat.
    target.Draw(engine::Renderer::BuildFrame(), engine::Camera::main()->backgroundColor);
}

template <class F>
double Seconds(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FrameOurRenderer(benchmark::State& state) {
    engine::OffscreenTarget target(WIDTH, HEIGHT, false);
    OurFrame(target);  // uploads the textures once
    for (auto _ : state) state.SetIterationTime(Seconds([&] { OurFrame(target); }));
    // LastFrame() is the list OurFrame has just drawn, so the counters describe the measured work.
    state.counters["triangles"] = static_cast<double>(engine::Renderer::LastFrame().TriangleCount());
    state.counters["batches"] = static_cast<double>(engine::Renderer::LastFrame().batches().size());
}

void BM_FrameDirectSdl(benchmark::State& state) {
    // Building, converting and uploading happen here, before the loop, so the iterations time just
    // clear, geometry and present.
    DirectSubmission direct(engine::Renderer::BuildFrame(), engine::Camera::main()->backgroundColor, WIDTH, HEIGHT);
    for (auto _ : state) state.SetIterationTime(Seconds([&] { direct.Draw(); }));
}

BENCHMARK(BM_FrameOurRenderer)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameDirectSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The summary alternates the two frame by frame, so both see the same machine load.
void Summary() {
    constexpr int ROUNDS = 60;
    engine::OffscreenTarget target(WIDTH, HEIGHT, false);
    OurFrame(target);
    // Taken straight after OurFrame, so both sides draw the very same list. The untimed Draw()
    // that follows warms up this side as OurFrame did the other.
    DirectSubmission direct(engine::Renderer::LastFrame(), engine::Camera::main()->backgroundColor, WIDTH, HEIGHT);
    direct.Draw();
    double ours = 0, straight = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        ours += Seconds([&] { OurFrame(target); });
        straight += Seconds([&] { direct.Draw(); });
    }
    // The size must change before the next frame is built, or that frame would still be laid out
    // for the full screen.
    engine::Renderer::SetScreenSize(WIDTH / 2, HEIGHT / 2);
    engine::OffscreenTarget window(WIDTH / 2, HEIGHT / 2, false);
    // A new target starts without textures, so one untimed frame keeps the uploads out of `small`.
    OurFrame(window);
    double small = 0;
    for (int i = 0; i < ROUNDS; ++i) small += Seconds([&] { OurFrame(window); });
    // The last frame was built for the half size. Restoring the size and building again makes the
    // printed triangle and batch counts those of the full-size frame.
    engine::Renderer::SetScreenSize(WIDTH, HEIGHT);
    const engine::DrawList& frame = engine::Renderer::BuildFrame();
    std::printf("board frame at %dx%d, software (%d plates, %d screws, %zu triangles in %zu batches)\n", WIDTH, HEIGHT,
                PLATES, PINS, frame.TriangleCount(), frame.batches().size());
    std::printf("  our renderer:              %.1f frames/s\n", ROUNDS / ours);
    std::printf("  direct SDL_RenderGeometry: %.1f frames/s\n", ROUNDS / straight);
    // Both sums cover the same number of rounds, so they divide directly: 1.5 s against 1.2 s
    // gives 1.25, or 40 against 50 frames/s.
    std::printf("  ratio (our time / direct time): %.3f (target at most 1.5)\n", ours / straight);
    std::printf("  our renderer at the window's %dx%d: %.1f frames/s\n", WIDTH / 2, HEIGHT / 2, ROUNDS / small);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::AppConfig config;
    config.headless = true;
    config.logToFile = false;
    config.dataDir = (std::filesystem::temp_directory_path() / "plankora-render-bench").string();
    // One application and one scene serve both benchmarks and the summary. The screen size and the
    // board must be in place before the first frame, and Shutdown comes last because Summary still
    // draws the scene.
    engine::Application::Init(config);
    engine::Renderer::SetScreenSize(WIDTH, HEIGHT);
    BuildBoard();
    engine::Application::Step(1.0f / 60);  // wakes the objects
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Summary();
    engine::Application::Shutdown();
    return 0;
}
