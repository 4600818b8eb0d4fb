// plankora-levels: the level pipeline (run by tools/level-pipeline.py; see the README, "Levels").
//   build --levels A-B [--evaluations N] [--attempts K]   design the boards of levels A to B, both steps
//         [--most-plates P] [--most-moves M]              ask a hard board for at most P plates and M moves
//                                                         (a quicker search for the top levels; see the README)
//   measure --levels A-B [--games N]                      solver figures and real-game measures per board
//   catalogue [--levels N]                                step lists, index configurations, times, rates
//   report [--levels N]                                   the Markdown report and the contact sheet
//   fit [--levels N]                                      base outlines of designed boards cut to the board limit
//   check BOARD.json [GAMES]                              one board file: model, solver, replay, random players
//   design LEVEL STEP [EVALUATIONS] [OUT.json]            design one board and print its figures
// Common options: --levels-dir DIR (assets/levels), --work DIR (build/levels), --assets DIR (assets).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "board/BoardLoader.h"
#include "board/BoardValidator.h"
#include "tools/levels/PolygonMath.h"
#include "tools/levels/BoardMeasure.h"
#include "tools/levels/BoardSolver.h"
#include "tools/levels/ContactSheet.h"
#include "tools/levels/GameMeasures.h"
#include "tools/levels/LevelCatalogue.h"
#include "tools/levels/LevelDesigner.h"
#include "tools/levels/LevelReport.h"
#include "tools/levels/LevelGoal.h"

namespace {

using namespace levels;

// The parsed command line, handed unchanged to whichever command runs. The level range includes
// both ends and by default covers the whole curve; arguments that match no known option gather in
// positional, in their order.
struct Options {
    std::string command;
    std::vector<std::string> positional;
    int from = 1, to = LevelCurve::LEVELS;
    // evaluations is the budget of one design run and attempts the number of runs Build may spend
    // on a board, so the defaults allow up to 6 runs of 30000. games is read by Measure; Check
    // takes its count from the positional arguments.
    int evaluations = 30000, attempts = 6, games = 200;
    int mostPlates = 0, mostMoves = 0;  // caps on a hard board's least plates and moves (0: the curve's own)
    std::string levelsDir = "assets/levels", work = "build/levels", assets = "assets";
};

// "12-20" gives 12 and 20, and "12" alone gives 12 for both ends. Text that is no number becomes 0
// through atoi and fails the lower bound. from and to are overwritten even when the range is
// refused.
bool ParseRange(const std::string& text, int& from, int& to) {
    size_t dash = text.find('-');
    from = std::atoi(text.substr(0, dash).c_str());
    to = dash == std::string::npos ? from : std::atoi(text.substr(dash + 1).c_str());
    return from >= 1 && to >= from && to <= LevelCurve::LEVELS;
}

// mkdtemp creates the folder and writes the final name over the X characters in dir itself, so dir
// is the real path afterwards. An empty string means that it failed.
std::string TempDir() {
    std::string dir = (std::filesystem::temp_directory_path() / "plankora-levels-XXXXXX").string();
    if (!mkdtemp(dir.data())) return {};
    return dir;
}

// Ties a scratch folder to a scope, so it is removed on early returns too. The error_code form of
// remove_all reports a failed removal without throwing, which matters in a destructor.
struct TempFolder {
    std::string path = TempDir();
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// Reports both an unreadable file and a refused board on stderr, so callers need only stop when
// the result is empty.
std::optional<BoardData> ReadBoard(const std::string& path) {
    std::string text;
    if (!LevelCatalogue::ReadText(path, text)) {
        std::cerr << "cannot read " << path << "\n";
        return std::nullopt;
    }
    auto parsed = BoardLoader::Parse(text, std::filesystem::path(path).filename().string());
    if (!parsed.board) std::cerr << parsed.error << "\n";
    return parsed.board;
}

// Prints what the model and the solver make of a board, then plays it in the real game to compare.
// Once the board has loaded the result is 0: faults and mismatches are printed for the reader and
// do not change the exit code.
int Check(const Options& o) {
    if (o.positional.empty()) return 2;
    auto board = ReadBoard(o.positional[0]);
    if (!board) return 2;
    // Without a count this stays 0 and the random games below are skipped.
    int games = o.positional.size() > 1 ? std::atoi(o.positional[1].c_str()) : 0;
    BoardModel model(BoardGeometry::Of(*board));
    std::cout << "model fault: " << (model.geometry().fault.empty() ? "none" : model.geometry().fault) << "\n";
    // Lists, for each plate, the holes it can hang on and the angle it takes there.
    for (const auto& plate : model.geometry().plates) {
        std::cout << "plate " << plate.id << " (" << plate.physicsLayer << "): hangs";
        for (const auto& pose : plate.hanging)
            std::cout << " on hole " << model.geometry().holeIds[static_cast<size_t>(pose.pivot)] << " turned " << pose.angle
                      << (pose.inPlace ? " (in place)" : "");
        std::cout << "\n";
    }
    // The same 60 is passed to the random players below, so that the model's win rate and the
    // game's can be set side by side.
    SolveResult solved = BoardSolver::Solve(model, 60);
    std::cout << "states " << solved.states << (solved.complete ? "" : " (capped)") << ", solvable " << solved.solvable
              << ", shortest " << solved.solution.size() << ", dead ends " << solved.deadEnds << ", stuck " << solved.stuck
              << ", decoys " << solved.decoys << ", random win (model, 60 moves) " << solved.randomWinRate << "\n";
    // Shared by the replay and the random games, and declared out here so that it outlasts both.
    TempFolder dir;
    // Without a solution there are no moves to replay.
    if (solved.solvable) {
        ReplayOutcome replay = GameMeasures::Replay(*board, solved.solution, dir.path);
        std::cout << "replay in the game: won " << replay.won << ", moves " << replay.movesMade << ", mismatches "
                  << replay.mismatches << " " << replay.firstMismatch << "\n";
    }
    if (games > 0) {
        RandomPlayOutcome real = GameMeasures::RandomPlayers(*board, games, 1, 60, dir.path);
        std::cout << "random players in the game: win " << real.WinRate() << " of " << real.games << ", stuck " << real.stuck
                  << ", mean moves " << real.meanMoves << ", mismatches " << real.mismatches << " " << real.firstMismatch << "\n";
    }
    return 0;
}

// Boards designed before base outlines were held to the board limit get their outline cut down the
// way the designer now cuts it; plates, holes and the recorded solution stay as they are.
int Fit(const Options& o) {
    // Only the outline is changed in the parsed JSON; the result then passes through the loader
    // and is written with its recorded solution. A faulty board is counted and the loop goes on,
    // so one run names every problem it meets.
    LevelCatalogue catalogue(o.levelsDir);
    int faults = 0;
    for (int level = o.from; level <= o.to; ++level)
        for (int step = 1; step <= 2; ++step) {
            std::string name = LevelCatalogue::BoardName(level, step), text, solution;
            // A level without a board file is passed over and is not a fault.
            if (!LevelCatalogue::ReadText(o.levelsDir + "/" + name, text)) continue;
            // With exceptions switched off, bad text yields a discarded value, which fails the
            // is_object test below.
            auto json = nlohmann::ordered_json::parse(text, nullptr, false);
            if (!json.is_object() || !json.contains("square") || !json["square"].contains("outline")) {
                std::cout << name << ": not a board\n";
                ++faults;
                continue;
            }
            // A reference into the document: assigning to points further down replaces the outline
            // that json.dump() writes out.
            auto& points = json["square"]["outline"];
            if (points.size() <= BoardValidator::MAX_OUTLINE_POINTS) continue;
            Outline outline;
            for (const auto& p : points) outline.push_back({p[0].get<float>(), p[1].get<float>()});
            outline = PolygonMath::Simplify(outline, BoardValidator::MAX_OUTLINE_POINTS);
            points = nlohmann::ordered_json::array();
            for (Vector2 p : outline) points.push_back({p.x, p.y});
            // Reading the changed text back through the loader puts the cut board through the same
            // parsing as one read from disk, and yields the BoardData that WriteBoard takes.
            auto parsed = BoardLoader::Parse(json.dump(), name);
            std::string error;
            // The order matters: the || chain reaches *parsed.board only after the parse is known
            // to have succeeded and the solution text has been read.
            if (!parsed.board || !LevelCatalogue::ReadText(o.levelsDir + "/solutions/" + name, solution) ||
                !catalogue.WriteBoard(*parsed.board, LevelCatalogue::ReadSolution(*parsed.board, solution), error)) {
                std::cout << name << ": " << (parsed.board ? error : parsed.error) << "\n";
                ++faults;
                continue;
            }
            std::cout << name << ": base outline cut to " << outline.size() << " points\n";
        }
    return faults ? 1 : 0;
}

// Makes a single design run with the goal's own seed; the retries and the plate and move caps of
// Build do not apply here. The positional arguments are level, step, evaluations and output file,
// so naming a file requires giving the evaluations too.
int DesignOne(const Options& o) {
    if (o.positional.size() < 2) return 2;
    LevelGoal goal = LevelCurve::For(std::atoi(o.positional[0].c_str()), std::atoi(o.positional[1].c_str()));
    int evaluations = o.positional.size() > 2 ? std::atoi(o.positional[2].c_str()) : o.evaluations;
    DesignResult r = LevelDesigner(goal).Design(evaluations);
    std::cout << goal.FileName() << ": " << (r.ok ? "ok" : r.refused) << ", cost " << r.cost << " after " << r.evaluations
              << " tries; " << r.notes << "\n  plates " << r.board.irons.size() << ", holes " << r.board.holes.size()
              << ", shortest " << r.solved.solution.size() << " (at least " << goal.minMoves << "), random win "
              << r.solved.randomWinRate << " (aim " << goal.targetWin << ", " << goal.minWin << " to " << goal.maxWin
              << "), dead ends " << r.solved.deadEnds << " of " << r.solved.states << " states, decoys " << r.solved.decoys << "\n";
    // A refused design is written as well, provided it has holes, so that it can be looked at.
    if (o.positional.size() > 3 && !r.board.holes.empty()) {
        std::string error;
        LevelCatalogue::WriteText(o.positional[3], BoardLoader::ToJsonText(r.board) + "\n", error);
    }
    return r.ok ? 0 : 1;
}

// Designs both steps of each level and saves the first attempt that succeeds. A board that cannot
// be designed is counted and the rest go on, while a failed write ends the run at once; both give
// exit code 1.
int Build(const Options& o) {
    LevelCatalogue catalogue(o.levelsDir);
    int failures = 0;
    for (int level = o.from; level <= o.to; ++level)
        for (int step = 1; step <= 2; ++step) {
            if (LevelCatalogue::IsObstacleBoard(level, step)) continue;  // hand-made, kept as it is
            auto t0 = std::chrono::steady_clock::now();
            LevelGoal goal = LevelCurve::For(level, step);
            // Caps apply to step 2 alone; step 1 keeps the goal of the curve.
            if (step == 2) LevelCurve::Cap(goal, o.mostPlates, o.mostMoves);
            DesignResult r;
            // Stops at the first success, so later seeds are tried only after a refusal.
            for (int attempt = 0; attempt < o.attempts && !r.ok; ++attempt) {
                LevelGoal tried = goal;
                // Attempt 0 keeps the goal's seed, attempt 1 adds 1000003 and attempt 2 adds
                // 2000006. Each retry thus starts from another seed, and a rerun goes through the
                // same seeds in the same order.
                tried.seed = goal.seed + static_cast<uint64_t>(attempt) * 1000003u;
                r = LevelDesigner(tried).Design(o.evaluations);
            }
            // Covers all the attempts for this board, not just the one that succeeded.
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (!r.ok) {
                std::cout << goal.FileName() << ": FAILED: " << r.refused << "\n" << std::flush;
                ++failures;
                continue;
            }
            std::string error;
            if (!catalogue.WriteBoard(r.board, r.solution, error) ||
                !LevelCatalogue::WriteText(o.work + "/notes/" + goal.FileName() + ".txt", r.notes, error)) {
                std::cerr << error << "\n";
                return 1;
            }
            std::cout << goal.FileName() << ": " << r.board.irons.size() << " plates, shortest " << r.solved.solution.size()
                      << ", random win " << r.solved.randomWinRate << " (aim " << goal.targetWin << "), " << seconds
                      << " s\n" << std::flush;
        }
    return failures ? 1 : 0;
}

// Needs each board and its recorded solution on disk, and stops at the first that is missing.
// Measures are written board by board, so those finished before a stop remain for Catalogue and
// Report.
int Measure(const Options& o) {
    TempFolder dir;
    for (int level = o.from; level <= o.to; ++level)
        for (int step = 1; step <= 2; ++step) {
            if (LevelCatalogue::IsObstacleBoard(level, step)) continue;  // the model refuses obstacles
            std::string name = LevelCatalogue::BoardName(level, step);
            auto board = ReadBoard(o.levelsDir + "/" + name);
            std::string solution;
            if (!board || !LevelCatalogue::ReadText(o.levelsDir + "/solutions/" + name, solution)) return 1;
            BoardMeasure m = BoardMeasure::OfBoard(*board, level, step, LevelCurve::TimeLimit(level, step));
            // The design notes are optional: the result is not checked, and a board without them
            // is measured all the same.
            LevelCatalogue::ReadText(o.work + "/notes/" + name + ".txt", m.design);
            m.MeasureInGame(*board, LevelCatalogue::ReadSolution(*board, solution), o.games, dir.path);
            std::string error;
            if (!LevelCatalogue::WriteText(o.work + "/measures/" + name + ".json", m.ToJson() + "\n", error)) {
                std::cerr << error << "\n";
                return 1;
            }
            // Puts the game's win rate beside the model's; the mismatch figure adds those of the
            // replay to those of the random games.
            std::cout << name << ": replay " << (m.replayWon ? "won" : "LOST") << ", random win " << m.GameWinRate()
                      << " in the game, " << m.modelRandomWin << " in the model, mismatches "
                      << m.replayMismatches + m.gameMismatches << "\n" << std::flush;
        }
    return 0;
}

// Collects the saved measures in level order, step 1 before step 2. Boards whose file is missing
// or does not parse are left out, so the list may be shorter than two per level. When byName is
// given, it receives the same measures keyed by board name.
std::vector<BoardMeasure> ReadMeasures(const Options& o, std::map<std::string, BoardMeasure>* byName = nullptr) {
    std::vector<BoardMeasure> all;
    for (int level = o.from; level <= o.to; ++level)
        for (int step = 1; step <= 2; ++step) {
            std::string name = LevelCatalogue::BoardName(level, step), text;
            if (!LevelCatalogue::ReadText(o.work + "/measures/" + name + ".json", text)) continue;
            if (auto m = BoardMeasure::FromJson(text)) {
                all.push_back(*m);
                if (byName) (*byName)[name] = *m;
            }
        }
    return all;
}

int Catalogue(const Options& o) {
    LevelCatalogue catalogue(o.levelsDir);
    std::map<std::string, BoardMeasure> measures;
    // Only the map is wanted here, so the returned list is dropped.
    ReadMeasures(o, &measures);
    std::string error;
    // The three writers run in this order and the first failure skips the others, so error belongs
    // to the one that failed. Files written before it stay in place.
    if (!catalogue.WriteLists(o.to, error) ||
        !LevelCatalogue::WriteTimes(o.to, o.assets + "/remote_config.json", o.assets + "/data/level_config_default.json", error) ||
        !catalogue.WriteAuthoringCatalogue(measures, o.to, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

// Writes levels.md first and the contact sheet after it, so a failure on the sheet leaves the new
// text in place. Rules that are not met are printed at the end but do not change the exit code.
int Report(const Options& o) {
    std::vector<BoardMeasure> measures = ReadMeasures(o);
    std::string error, dir = o.levelsDir + "/report";
    // The picture is given by its bare name because it is written to the same folder as levels.md.
    std::string markdown = LevelReport::Markdown(measures, "contact-sheet.png");
    // The hand-made obstacle boards have no measures: say where they sit.
    std::string slots, names;
    for (const auto& [level, name] : LevelCatalogue::OBSTACLE_BOARDS) {
        if (level > o.to) continue;
        slots += (slots.empty() ? "" : ", ") + std::to_string(level);
        names += (names.empty() ? "`" : ", `") + std::string(name) + "`";
    }
    // The note goes just before this text in the generated Markdown. If the text is absent or no
    // obstacle board lies within the range, the note is left out.
    size_t at = markdown.find("Contact sheet:");
    if (!slots.empty() && at != std::string::npos)
        markdown.insert(at, "The step-1 slots of levels " + slots + " hold the hand-made obstacle boards (" + names +
                                "); the model refuses obstacles, so they were not measured and are missing below.\n\n");
    if (!LevelCatalogue::WriteText(dir + "/levels.md", markdown, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::vector<ContactSheet::Entry> entries;
    for (const auto& m : measures) {
        auto board = ReadBoard(o.levelsDir + "/" + m.board);
        if (!board) return 1;
        char label[64];
        // Level 12, step 2 with a game win rate of 0.25 gives "12-2", the rate name and "25%".
        // snprintf cuts a longer label to fit the buffer.
        std::snprintf(label, sizeof(label), "%d-%d  %s  %.0f%%", m.level, m.step, BoardMeasure::RateName(m.Rate()), m.GameWinRate() * 100);
        entries.push_back({label, *board});
    }
    TempFolder temp;
    if (!ContactSheet::Write(entries, 10, dir + "/contact-sheet.png", temp.path, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    for (const auto& c : LevelReport::Check(measures)) std::cout << (c.met ? "met   " : "NOT MET ") << c.rule << ": " << c.detail << "\n";
    return 0;
}

// Takes the command from the first argument before reading the options, because the meaning of
// --levels depends on it.
Options Parse(int argc, char** argv) {
    Options o;
    if (argc > 1) o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on, so the value is not read again as an argument of its own. When the value is
        // missing it returns an empty string, which atoi turns into 0.
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--levels") {
            std::string range = next();
            // A bare number is an upper end for commands such as catalogue and report: "--levels
            // 40" covers 1 to 40 there, but for build and measure it means level 40 alone.
            if (range.find('-') == std::string::npos && o.command != "build" && o.command != "measure") {
                o.from = 1;
                o.to = std::atoi(range.c_str());
            } else if (!ParseRange(range, o.from, o.to)) {
                std::cerr << "bad level range " << range << "\n";
                // An empty command matches nothing in main, which then prints the usage and
                // returns 2.
                o.command.clear();
            }
        } else if (a == "--evaluations") o.evaluations = std::atoi(next().c_str());
        else if (a == "--attempts") o.attempts = std::atoi(next().c_str());
        else if (a == "--most-plates") o.mostPlates = std::atoi(next().c_str());
        else if (a == "--most-moves") o.mostMoves = std::atoi(next().c_str());
        else if (a == "--games") o.games = std::atoi(next().c_str());
        else if (a == "--levels-dir") o.levelsDir = next();
        else if (a == "--work") o.work = next();
        else if (a == "--assets") o.assets = next();
        else o.positional.push_back(a);
    }
    return o;
}

}  // namespace

// The command's return value becomes the exit code. An absent, unknown or cleared command falls
// through to the usage text and 2.
int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    if (o.command == "build") return Build(o);
    if (o.command == "measure") return Measure(o);
    if (o.command == "catalogue") return Catalogue(o);
    if (o.command == "report") return Report(o);
    if (o.command == "check") return Check(o);
    if (o.command == "fit") return Fit(o);
    if (o.command == "design") return DesignOne(o);
    std::cerr << "usage: plankora-levels build|measure|catalogue|report|fit|check|design ... (see the README, \"Levels\")\n";
    return 2;
}
