// The busiest shipped board with every pin released, run for a fixed simulated time through the game
// (plate logic, bar, physics, tweens) against the same bodies stepped in a bare Box2D world. Then the
// peak resident memory of plankora-replay playing that board's recorded solution.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <box2d/box2d.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardLoader.h"
#include "board/GameScene.h"
#include "board/IFormGame.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "board/LevelPrefab.h"
#include "board/Screw.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

extern char** environ;

namespace {

constexpr float SECONDS = 4.0f;
constexpr int kIterations = 30;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float PHYSICS_STEP = 0.02f;

std::filesystem::path AssetsDir() {
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe");
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "assets/levels/step2.json")) return dir / "assets";
    return std::filesystem::path(PLANKORA_SOURCE_DIR) / "assets";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped board with the most plates (the last of them on a tie).
std::string BusiestBoard() {
    std::string best;
    size_t most = 0;
    for (const char* list : {"step1.json", "step2.json"}) {
        LevelDataScriptable levels;
        engine::FromJsonText(ReadFile(AssetsDir() / "levels" / list), levels);
        for (const auto& entry : levels.allLevels) {
            auto board = BoardLoader::Parse(ReadFile(AssetsDir() / "levels" / entry.level), entry.level);
            if (board.board && board.board->irons.size() >= most) {
                most = board.board->irons.size();
                best = entry.level;
            }
        }
    }
    return best;
}

// Every body of the game's world as it stands: its type, pose and shapes, and the layers that decide
// which shapes touch.
struct Snapshot {
    struct Shape {
        bool circle = false;
        engine::Vector2 center;  // in the body's space
        float radius = 0;
        std::vector<engine::Vector2> points;
        bool sensor = false;
        int layer = 0;
    };
    struct Body {
        bool dynamic = false;
        engine::Vector2 position;
        float angle = 0;
        std::vector<Shape> shapes;
    };
    std::vector<Body> bodies;
    uint32_t ignores[32] = {};  // bit b of row a: layers a and b make no contacts
};

// The screen of a level that holds every popup: the win waits, so the run measures play alone.
class HeldScreen : public engine::Component, public IFormGame {
public:
    void Awake() override { IFormGame::Register(this); }
    bool IsBlockPlay() const override { return true; }
    void SetBlockPlay(bool) override {}
    void PauseGame() override {}
    void OpenPopupWin() override {}
    void OpenPopupWinEasy() override {}
    void OpenPopupLose() override {}
    void OpenPopupLoseByBomb(engine::GameObject*) override {}
    void SetupTicketStatus() override {}
    void CheckRemainSkipAdsTime() override {}
    void OpenExtraHoleOffer(bool) override {}
    void RemoveScrew() override {}
    int GetTimePlayHard() override { return 0; }
};

class GameRun {
public:
    explicit GameRun(const BoardData& board) : board_(board) {
        dataDir_ = std::filesystem::temp_directory_path() / ("plankora-board-bench-" + std::to_string(getpid()));
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir_.string();
        options.app.logToFile = false;
        engine::Log::SetLevel(engine::LogLevel::Error);
        engine::StartEngine(options);
        engine::SceneManager::Register(GameScene::BUILD_INDEX, "Game", [] {
            GameScene::Build();
            engine::GameObject::Create("HeldScreen")->AddComponent<HeldScreen>();
        });
    }
    ~GameRun() {
        engine::StopEngine();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    // A fresh board with every pin released, as the snapshot every run starts from.
    void Reset() {
        LevelManager::boardOverride = LevelPrefab::Make(board_);
        engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
        engine::Application::Step(FRAME);
        engine::Application::Step(FRAME);
        for (auto& hole : Level::Instance->holes) {
            hole->hasScrew = false;
            if (hole->screw) hole->screw->gameObject()->SetActive(false);
        }
        for (auto& iron : Level::Instance->irons)
            for (auto& pin : iron->screws_holes) pin.hasScrew = false;
    }
    Snapshot Take() const {
        Snapshot s;
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                if (engine::Physics2D::GetIgnoreLayerCollision(a, b)) s.ignores[a] |= 1u << b;
        std::map<const engine::GameObject*, size_t> bodyOf;
        for (engine::Collider2D* collider : engine::FindObjectsOfType<engine::Collider2D>()) {
            if (!collider->isActiveAndEnabled()) continue;
            engine::Rigidbody2D* rb = collider->attachedRigidbody();
            const engine::GameObject* owner = rb ? rb->gameObject() : collider->gameObject();
            auto [it, added] = bodyOf.emplace(owner, s.bodies.size());
            if (added) {
                Snapshot::Body body;
                // Plates are released: each turns dynamic on the first frame.
                body.dynamic = owner->GetComponent<Iron>() != nullptr;
                body.position = owner->transform()->position();
                body.angle = owner->transform()->eulerAngles().z * engine::Mathf::Deg2Rad;
                s.bodies.push_back(body);
            }
            Snapshot::Body& body = s.bodies[it->second];
            engine::Vector2 offset = owner->transform()->InverseTransformPoint(collider->transform()->position());
            Snapshot::Shape shape;
            shape.sensor = collider->isTrigger();
            shape.layer = collider->gameObject()->layer;
            if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(collider)) {
                engine::Vector3 scale = collider->transform()->lossyScale();
                shape.circle = true;
                shape.center = offset;
                shape.radius = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
                body.shapes.push_back(shape);
            } else if (auto* box = dynamic_cast<engine::BoxCollider2D*>(collider)) {
                engine::Vector3 scale = collider->transform()->lossyScale();
                float hx = box->size().x * scale.x / 2, hy = box->size().y * scale.y / 2;
                shape.points = {{offset.x - hx, offset.y - hy}, {offset.x + hx, offset.y - hy},
                                {offset.x + hx, offset.y + hy}, {offset.x - hx, offset.y + hy}};
                body.shapes.push_back(shape);
            } else if (auto* polygon = dynamic_cast<engine::PolygonCollider2D*>(collider)) {
                for (const auto& piece : polygon->pieces()) {
                    shape.points.clear();
                    for (auto p : piece) shape.points.push_back(p + offset);
                    body.shapes.push_back(shape);
                }
            }
        }
        return s;
    }
    void Run() {
        for (float t = 0; t < SECONDS; t += FRAME) engine::Application::Step(FRAME);
    }

private:
    BoardData board_;
    std::filesystem::path dataDir_;
};

// Box2D's own filter cannot hold 32 layers; this is the same matrix the game's world applies.
class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const uint32_t* ignores) : ignores_(ignores) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        auto la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
        return (ignores_[la] & (1u << lb)) == 0;
    }

private:
    const uint32_t* ignores_;
};

void RunBareBox2D(const Snapshot& snapshot) {
    b2World world(b2Vec2(0, -20));
    LayerFilter filter(snapshot.ignores);
    world.SetContactFilter(&filter);
    for (const auto& body : snapshot.bodies) {
        b2BodyDef def;
        def.type = body.dynamic ? b2_dynamicBody : b2_staticBody;
        def.position.Set(body.position.x, body.position.y);
        def.angle = body.angle;
        def.angularDamping = 0.05f;
        b2Body* b = world.CreateBody(&def);
        for (const auto& shape : body.shapes) {
            b2CircleShape circle;
            b2PolygonShape polygon;
            b2FixtureDef fixture;
            if (shape.circle) {
                circle.m_p.Set(shape.center.x, shape.center.y);
                circle.m_radius = shape.radius;
                fixture.shape = &circle;
            } else {
                std::vector<b2Vec2> points;
                for (auto p : shape.points) points.emplace_back(p.x, p.y);
                polygon.Set(points.data(), static_cast<int32>(points.size()));
                fixture.shape = &polygon;
            }
            fixture.density = 1;
            fixture.friction = 0.4f;
            fixture.isSensor = shape.sensor;
            fixture.userData.pointer = static_cast<uintptr_t>(shape.layer);
            b->CreateFixture(&fixture);
        }
    }
    for (float t = 0; t < SECONDS; t += PHYSICS_STEP) world.Step(PHYSICS_STEP, 8, 3);
    benchmark::DoNotOptimize(world.GetBodyCount());
}

double gameSeconds = 0, bareSeconds = 0;
const std::string& BoardName() {
    static const std::string name = BusiestBoard();
    return name;
}

void BM_BoardGame(benchmark::State& state) {
    auto parsed = BoardLoader::Parse(ReadFile(AssetsDir() / "levels" / BoardName()), BoardName());
    if (!parsed.board) {
        state.SkipWithError("no board");
        return;
    }
    GameRun run(*parsed.board);
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.Reset();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        run.Run();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++n;
    }
    gameSeconds = total / static_cast<double>(n);
    state.SetLabel(BoardName() + ", " + std::to_string(static_cast<int>(SECONDS)) + " s simulated");
}

void BM_BoardBareBox2D(benchmark::State& state) {
    auto parsed = BoardLoader::Parse(ReadFile(AssetsDir() / "levels" / BoardName()), BoardName());
    if (!parsed.board) {
        state.SkipWithError("no board");
        return;
    }
    Snapshot snapshot;
    {
        GameRun run(*parsed.board);
        run.Reset();
        snapshot = run.Take();
    }
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        RunBareBox2D(snapshot);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++n;
    }
    bareSeconds = total / static_cast<double>(n);
    state.SetLabel(std::to_string(snapshot.bodies.size()) + " bodies");
}

BENCHMARK(BM_BoardGame)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_BoardBareBox2D)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// Peak resident memory of a child process playing the board's solution.
long ReplayPeakKilobytes() {
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe");
    std::filesystem::path replay;
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "plankora-replay")) {
            replay = dir / "plankora-replay";
            break;
        }
    if (replay.empty()) return -1;
    std::string board = (AssetsDir() / "levels" / BoardName()).string();
    std::string taps = (AssetsDir() / "levels" / "solutions" / BoardName()).string();
    std::string path = replay.string();
    char* args[] = {path.data(), board.data(), taps.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, args, environ) != 0) return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gameSeconds > 0 && bareSeconds > 0)
        std::printf("board %s: game %.3f ms, bare Box2D %.3f ms, ratio %.2fx (target at most 1.5x)\n", BoardName().c_str(),
                    gameSeconds * 1000, bareSeconds * 1000, gameSeconds / bareSeconds);
    long kb = ReplayPeakKilobytes();
    if (kb > 0) std::printf("plankora-replay peak resident memory on %s: %.1f MB (target under 150 MB)\n", BoardName().c_str(), kb / 1024.0);
    else std::printf("plankora-replay peak resident memory: not measured (no replay binary)\n");
    return 0;
}
