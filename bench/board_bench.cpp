// The five busiest shipped boards, each replaying its recorded solution through the whole game
// (taps, plate logic, pins released, hinges, contacts, the bar). Every physics step times our own
// upkeep and Box2D's step side by side, so both see the same load; the replays of the boards take
// turns, and each figure is the median over all the repetitions. Then the peak resident memory of
// plankora-replay playing the busiest board.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardLoader.h"
#include "board/BoardReplay.h"
#include "board/LevelData.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/Physics2D.h"

extern char** environ;

namespace {

constexpr int BOARDS = 5;
constexpr int DEFAULT_REPETITIONS = 5;
constexpr double TARGET_RATIO = 0.10;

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

struct Board {
    std::string name;
    BoardData data;
    std::vector<BoardReplay::Tap> taps;
    size_t plates = 0;
    std::vector<double> upkeep, solver;  // microseconds per step, one entry per replay
    long long steps = 0;
    bool won = false;
};

// The shipped boards with a recorded solution, most plates first (later boards first on a tie).
std::vector<Board> BusiestBoards() {
    std::vector<Board> boards;
    for (const char* list : {"step1.json", "step2.json"}) {
        LevelDataScriptable levels;
        engine::FromJsonText(ReadFile(AssetsDir() / "levels" / list), levels);
        for (const auto& entry : levels.allLevels) {
            std::filesystem::path solution = AssetsDir() / "levels" / "solutions" / entry.level;
            if (!std::filesystem::exists(solution)) continue;
            auto parsed = BoardLoader::Parse(ReadFile(AssetsDir() / "levels" / entry.level), entry.level);
            std::string error;
            auto taps = BoardReplay::ParseTaps(ReadFile(solution), error);
            if (!parsed.board || !taps) continue;
            Board board;
            board.name = entry.level;
            board.data = *parsed.board;
            board.taps = *taps;
            board.plates = parsed.board->irons.size();
            boards.push_back(std::move(board));
        }
    }
    std::reverse(boards.begin(), boards.end());
    std::stable_sort(boards.begin(), boards.end(), [](const Board& a, const Board& b) { return a.plates > b.plates; });
    if (boards.size() > BOARDS) boards.resize(BOARDS);
    return boards;
}

void Replay(Board& board, const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine::Physics2D::StepCost cost;
    auto result = BoardReplay::Play(board.data, board.taps, dataDir.string(),
                                    [&](const BoardReplay::TapResult&) { cost = engine::Physics2D::TotalStepCost(); });
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    board.won = result.won;
    if (cost.steps <= 0) return;
    board.steps = cost.steps;
    board.upkeep.push_back(cost.upkeepSeconds * 1e6 / static_cast<double>(cost.steps));
    board.solver.push_back(cost.solverSeconds * 1e6 / static_cast<double>(cost.steps));
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::filesystem::path ReplayBinary() {
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe");
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "plankora-replay")) return dir / "plankora-replay";
    return {};
}

// Runs a program with its output going to `out` (or nowhere) and returns its peak resident memory
// in kilobytes, -1 when it could not run or failed.
long SpawnPeak(std::vector<std::string> command, int out) {
    std::vector<char*> args;
    for (std::string& a : command) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

// Peak resident memory of plankora-replay playing the board's solution. A process's peak counts the
// memory of the one it was started from until it runs its program, so the replay is started from a
// fresh, small copy of this program (--replay-peak) that reports the figure.
long ReplayPeakKilobytes(const std::string& name) {
    if (ReplayBinary().empty()) return -1;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    long status = SpawnPeak({std::filesystem::canonical("/proc/self/exe").string(), "--replay-peak",
                             (AssetsDir() / "levels" / name).string(),
                             (AssetsDir() / "levels" / "solutions" / name).string()},
                            pipeFds[1]);
    close(pipeFds[1]);
    char text[64] = {};
    ssize_t got = read(pipeFds[0], text, sizeof(text) - 1);
    close(pipeFds[0]);
    if (status < 0 || got <= 0) return -1;
    return std::atol(text);
}

}  // namespace

// board_bench [REPETITIONS]: replays of each board (default 5).
int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--replay-peak") {
        std::printf("%ld\n", SpawnPeak({ReplayBinary().string(), argv[2], argv[3]}, -1));
        return 0;
    }
    int repetitions = argc > 1 ? std::atoi(argv[1]) : DEFAULT_REPETITIONS;
    if (repetitions < 1) {
        std::fprintf(stderr, "usage: board_bench [REPETITIONS]\n");
        return 2;
    }
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::vector<Board> boards = BusiestBoards();
    if (boards.empty()) {
        std::fprintf(stderr, "board_bench: no shipped board with a solution\n");
        return 1;
    }
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("plankora-board-bench-" + std::to_string(getpid()));
    for (int r = 0; r < repetitions; ++r)
        for (Board& board : boards) Replay(board, dataDir);

    std::printf("solutions replayed, %d times each, boards taking turns (medians over the replays)\n", repetitions);
    std::printf("%-14s %6s %7s %5s %14s %14s %8s\n", "board", "plates", "steps", "won", "upkeep us/step",
                "Box2D us/step", "ratio");
    bool allHeld = true;
    for (const Board& board : boards) {
        double upkeep = Median(board.upkeep), solver = Median(board.solver);
        double ratio = solver > 0 ? upkeep / solver : 0;
        allHeld = allHeld && solver > 0 && ratio <= TARGET_RATIO;
        std::printf("%-14s %6zu %7lld %5s %14.2f %14.2f %7.1f%%\n", board.name.c_str(), board.plates, board.steps,
                    board.won ? "yes" : "no", upkeep, solver, ratio * 100);
    }
    std::printf("target: our upkeep at most %.0f%% of Box2D's step on every board: %s\n", TARGET_RATIO * 100,
                allHeld ? "held" : "missed");

    long kb = ReplayPeakKilobytes(boards.front().name);
    if (kb > 0)
        std::printf("plankora-replay peak resident memory on %s: %.1f MB (target under 150 MB)\n",
                    boards.front().name.c_str(), kb / 1024.0);
    else
        std::printf("plankora-replay peak resident memory: not measured (no replay binary)\n");
    return 0;
}
