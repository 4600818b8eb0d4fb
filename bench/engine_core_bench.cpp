// One headless engine frame of a busy scene against the same work done by a plain loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineSetup.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

#include "Interleaved.h"

namespace {

constexpr int OBJECTS = 2000;
constexpr int BEHAVIOURS_PER_OBJECT = 5;  // 10,000 updating components
constexpr float DT = 1.0f / 60.0f;

// Both worlds add to these counters, so a benchmark reports the difference across its own run, not
// the total.
long long g_updates = 0;
long long g_timerFires = 0;

class CountingBehaviour : public engine::Component {
public:
    void Update() override { ++g_updates; }
};

// Loops without end, so a routine stays alive per object while frames are measured. A new wait
// begins only after a fire, which PlainWorld mirrors by counting from the current time.
engine::Routine TimerLoop(float period) {
    while (true) {
        co_await engine::WaitForSeconds(period);
        ++g_timerFires;
    }
}

// Spreads the periods from 0.5 to 0.999 seconds so the timers don't all fire in one frame; i = 250
// gives 0.75, and so does i = 750.
float Period(int i) { return 0.5f + 0.001f * static_cast<float>(i % 500); }
float TweenDuration(int i) { return 0.75f + 0.0005f * static_cast<float>(i % 1000); }
// Lays the objects out in rows of 40. The integer division picks the row: i = 85 is column 5 of
// row 2, so x = -15 and y = 0.2.
engine::Vector3 From(int i) { return {static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40) * 0.1f, 0}; }
engine::Vector3 To(int i) { return From(i) + engine::Vector3{1.5f, -0.5f, 0}; }

// The engine side: objects with counting components, a looping move tween and a timer routine each.
struct EngineWorld {
    std::string dataDir;

    EngineWorld() {
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/plankora-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        dataDir = dir ? dir : "/tmp";
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir;
        options.app.logToFile = false;
        engine::Log::SetLevel(engine::LogLevel::Warning);
        engine::StartEngine(options);
        for (int i = 0; i < OBJECTS; ++i) {
            auto* go = engine::GameObject::Create("object" + std::to_string(i));
            go->transform()->SetPosition(From(i));
            // Only the first component of an object runs the timer routine, which gives one
            // routine per object and not five.
            CountingBehaviour* first = nullptr;
            for (int k = 0; k < BEHAVIOURS_PER_OBJECT; ++k) {
                auto* c = go->AddComponent<CountingBehaviour>();
                if (!first) first = c;
            }
            // -1 repeats the tween forever, so the number of active tweens doesn't fall as the
            // benchmark goes on.
            engine::Tween::Move(go->transform(), To(i), TweenDuration(i)).SetLoops(-1, engine::LoopType::Yoyo);
            first->StartCoroutine(TimerLoop(Period(i)));
        }
        engine::Application::Step(DT);  // Start() calls and the first tween step
    }
    ~EngineWorld() {
        // The engine stops before its data directory is removed.
        engine::StopEngine();
        std::string command = "rm -rf '" + dataDir + "'";
        // rfind from position 0 matches only at the start of the path. When mkdtemp failed,
        // dataDir is plain /tmp, the test is false and nothing is deleted.
        if (dataDir.rfind("/tmp/plankora-bench-", 0) == 0) std::system(command.c_str());
    }
};

// The plain side: the same Update bodies through virtual calls, the same easing, the same timers.
struct PlainBehaviour {
    // Needed because the counters are destroyed through base pointers held in unique_ptr.
    virtual ~PlainBehaviour() = default;
    virtual void Update() = 0;
};
struct PlainCounter : PlainBehaviour {
    void Update() override { ++g_updates; }
};
struct PlainTween {
    engine::Vector3 start, end, position;
    float duration = 1;
    double elapsed = 0;
};
struct PlainTimer {
    double due = 0;
    float period = 1;
};

struct PlainWorld {
    std::vector<std::unique_ptr<PlainBehaviour>> behaviours;
    std::vector<PlainTween> tweens;
    std::vector<PlainTimer> timers;
    double time = 0;

    PlainWorld() {
        for (int i = 0; i < OBJECTS * BEHAVIOURS_PER_OBJECT; ++i) behaviours.push_back(std::make_unique<PlainCounter>());
        for (int i = 0; i < OBJECTS; ++i) {
            tweens.push_back({From(i), To(i), From(i), TweenDuration(i), 0});
            timers.push_back({Period(i), Period(i)});
        }
    }
    void Frame(float dt) {
        time += dt;
        for (auto& b : behaviours) b->Update();
        for (auto& t : tweens) {
            t.elapsed += dt;
            // Yoyo by hand: with a duration of 0.75 and 1.0 elapsed, one cycle is complete and
            // local is 0.333; the odd cycle runs backwards, so local becomes 0.667 before easing.
            double cycles = std::floor(t.elapsed / t.duration);
            float local = static_cast<float>((t.elapsed - cycles * t.duration) / t.duration);
            if (static_cast<long long>(cycles) % 2 == 1) local = 1.0f - local;
            float e = engine::Easing::Evaluate(engine::Ease::OutQuad, local);
            t.position = t.start + (t.end - t.start) * e;
        }
        for (auto& timer : timers) {
            if (time >= timer.due) {
                // Counted from the current time and not from the old due time, so a late fire
                // delays the next one and a timer fires at most once per frame.
                timer.due = time + timer.period;
                ++g_timerFires;
            }
        }
    }
};

// Benchmark functions receive nothing but the state, so the worlds live here; main must fill both
// before running the benchmarks.
std::unique_ptr<EngineWorld> g_engine;
std::unique_ptr<PlainWorld> g_plain;

void BM_EngineFrame(benchmark::State& state) {
    long long updatesBefore = g_updates;
    for (auto _ : state) engine::Application::Step(DT);
    state.counters["updates/frame"] =
        static_cast<double>(g_updates - updatesBefore) / static_cast<double>(state.iterations());
    // Read after the loop, these two show whether the load was still running at the end.
    state.counters["tweens"] = engine::Tween::ActiveCount();
    state.counters["routines"] = static_cast<double>(engine::RoutineScheduler::RunningCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

void BM_PlainLoop(benchmark::State& state) {
    long long updatesBefore = g_updates;
    for (auto _ : state) {
        g_plain->Frame(DT);
        // Nothing reads the positions, so these two calls keep the compiler from dropping the work
        // that writes them.
        benchmark::DoNotOptimize(g_plain->tweens.data());
        benchmark::ClobberMemory();
    }
    // Comes to 10,000 here, the figure to compare with the engine's to see that both sides do the
    // same updates.
    state.counters["updates/frame"] =
        static_cast<double>(g_updates - updatesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Checked before the worlds exist, so a mistyped flag leaves no temporary directory behind.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_engine = std::make_unique<EngineWorld>();
    g_plain = std::make_unique<PlainWorld>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    constexpr int ROUNDS = 300, FRAMES = 10;
    // Measured again by turns, since the registered benchmarks run one after the other and may
    // meet different machine loads. Both worlds carry on from the state those runs left.
    bench::Interleaved frame = bench::Interleave(
        ROUNDS, FRAMES, [] { engine::Application::Step(DT); },
        [] {
            g_plain->Frame(DT);
            benchmark::DoNotOptimize(g_plain->tweens.data());
            benchmark::ClobberMemory();
        });
    // Released explicitly, so the engine shuts down inside main and not during static destruction.
    g_plain.reset();
    g_engine.reset();
    std::printf("engine frame (%d components, %d tweens, %d routines) against the plain loop, interleaved "
                "(%d rounds of %d frames each, medians)\n",
                OBJECTS * BEHAVIOURS_PER_OBJECT, OBJECTS, OBJECTS, frame.rounds, FRAMES);
    // The medians are in seconds per frame; 1e6 turns them into microseconds.
    std::printf("engine frame: %.1f us, plain loop: %.1f us, ratio: %.2f (target at most 3)\n", frame.ours * 1e6,
                frame.baseline * 1e6, frame.Ratio());
    return 0;
}
