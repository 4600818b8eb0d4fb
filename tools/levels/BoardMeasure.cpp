/*
 * Collects the figures of one board in a record and carries that record to and from JSON. OfBoard
 * creates it from the geometry and the solver; MeasureInGame then adds what the real game showed
 * and relies on the move budget OfBoard has set. The difficulty rate comes from the in-game win
 * rate once games were played, and from the solver's figure until then. ToJson and FromJson use
 * the same keys, so a new field has to be added to both.
 */
#include "tools/levels/BoardMeasure.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "board/BoardData.h"
#include "tools/levels/GameMeasures.h"

namespace levels {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

LevelRate BoardMeasure::RateOf(double win) {
    if (win >= 0.8) return LevelRate::Easy;
    if (win >= 0.6) return LevelRate::Normal;
    if (win >= 0.35) return LevelRate::Medium;
    if (win >= 0.15) return LevelRate::Hard;
    return LevelRate::SuperHard;
}

LevelRate BoardMeasure::Rate() const { return RateOf(games ? GameWinRate() : modelRandomWin); }

const char* BoardMeasure::RateName(LevelRate rate) {
    switch (rate) {
        case LevelRate::Notset: return "Notset";
        case LevelRate::Easy: return "Easy";
        case LevelRate::Normal: return "Normal";
        case LevelRate::Medium: return "Medium";
        case LevelRate::Hard: return "Hard";
        case LevelRate::SuperHard: return "SuperHard";
    }
    return "Notset";
}

BoardMeasure BoardMeasure::OfBoard(const BoardData& board, int level, int step, int timeLimit) {
    BoardMeasure m;
    m.board = board.name;
    m.level = level;
    m.step = step;
    m.timeLimit = timeLimit;
    // Integer division drops the remainder: a time limit of 75 gives 37 moves.
    m.moveBudget = timeLimit / 2;
    BoardModel model(BoardGeometry::Of(board));
    // A reference into the model, so it is valid only while the model lives.
    const BoardGeometry& g = model.geometry();
    m.plates = static_cast<int>(g.plates.size());
    int ice = 0;
    for (size_t h = 0; h < g.holes.size(); ++h) {
        m.screws += g.hasScrew[h];
        ice += g.hasIce[h];
        // Whatever holds no screw counts as free, including a locked hole that no move can use.
        if (g.hasScrew[h]) continue;
        ++m.freeHoles;
        // Looks at the authored poses only, and stops at the first plate so that a hole under two
        // plates counts once. A plate's own holes there are all at pins, which hold screws, so a
        // covered free hole is a blocked one.
        for (const auto& plate : g.plates)
            if (plate.start.covers[h]) {
                ++m.coveredFreeHoles;
                break;
            }
    }
    for (size_t p = 0; p < g.plates.size(); ++p) {
        const Outline& o = g.plates[p].start.outline;
        // The length is the largest distance between two outline points: a 3 by 4 rectangle
        // measures 5, its diagonal.
        double length = 0;
        for (size_t a = 0; a < o.size(); ++a)
            for (size_t b = a + 1; b < o.size(); ++b) length = std::max<double>(length, Vector2::Distance(o[a], o[b]));
        // The first plate seeds the minimum; starting from the default 0 would keep it at 0. A
        // board without plates leaves both lengths at 0.
        m.smallestPlate = p == 0 ? length : std::min(m.smallestPlate, length);
        m.largestPlate = std::max(m.largestPlate, length);
    }
    m.obstacles = ice ? "ice screws " + std::to_string(ice) : "none";
    SolveResult solved = BoardSolver::Solve(model, m.moveBudget);
    m.solvable = solved.solvable;
    // An empty solution gives 0 here, so this figure has to be read together with solvable.
    m.shortest = static_cast<int>(solved.solution.size());
    m.states = static_cast<long long>(solved.states);
    m.deadEnds = static_cast<long long>(solved.deadEnds);
    m.stuck = static_cast<long long>(solved.stuck);
    m.decoys = solved.decoys;
    m.modelRandomWin = solved.randomWinRate;
    return m;
}

// Replays the solution first, then runs the random players. A mismatch from the replay takes
// precedence and is marked with a prefix; one from the random players is kept only if the replay
// had none.
void BoardMeasure::MeasureInGame(const BoardData& board, const std::vector<Move>& solution, int count, const std::string& dataDir) {
    ReplayOutcome replay = GameMeasures::Replay(board, solution, dataDir);
    replayWon = replay.won;
    replayMismatches = replay.mismatches;
    if (!replay.firstMismatch.empty()) firstMismatch = "replay " + replay.firstMismatch;
    // Leaves games at 0, so Rate goes on using the solver's win rate.
    if (count <= 0) return;
    RandomPlayOutcome random = GameMeasures::RandomPlayers(board, count, PLAYER_SEED, moveBudget, dataDir);
    games = random.games;
    gameWins = random.wins;
    gameStuck = random.stuck;
    gameMeanMoves = random.meanMoves;
    gameMismatches = random.mismatches;
    if (firstMismatch.empty()) firstMismatch = random.firstMismatch;
}

// The ordered JSON type keeps keys in the order they are set here, so reports of different boards
// compare line by line. The dump puts each entry on its own line, indented by one space.
std::string BoardMeasure::ToJson() const {
    Json j;
    j["board"] = board;
    j["level"] = level;
    j["step"] = step;
    j["plates"] = plates;
    j["screws"] = screws;
    j["freeHoles"] = freeHoles;
    j["coveredFreeHoles"] = coveredFreeHoles;
    j["obstacles"] = obstacles;
    j["design"] = design;
    j["smallestPlate"] = smallestPlate;
    j["largestPlate"] = largestPlate;
    j["timeLimit"] = timeLimit;
    j["moveBudget"] = moveBudget;
    j["solvable"] = solvable;
    j["shortest"] = shortest;
    j["states"] = states;
    j["deadEnds"] = deadEnds;
    j["stuck"] = stuck;
    j["decoys"] = decoys;
    j["modelRandomWin"] = modelRandomWin;
    j["replayWon"] = replayWon;
    j["replayMismatches"] = replayMismatches;
    j["games"] = games;
    j["gameWins"] = gameWins;
    j["gameStuck"] = gameStuck;
    j["gameMeanMoves"] = gameMeanMoves;
    j["gameMismatches"] = gameMismatches;
    j["firstMismatch"] = firstMismatch;
    return j.dump(1);
}

// A missing key takes the default given here, so an empty object yields a default record. Text
// that does not parse, or is not an object, yields nothing.
std::optional<BoardMeasure> BoardMeasure::FromJson(const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value, which the object test then
    // rejects.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    BoardMeasure m;
    // A key that is present with an unsuitable type, such as a string for timeLimit, throws, and
    // the whole record is dropped rather than half filled.
    try {
        m.board = j.value("board", "");
        m.level = j.value("level", 0);
        m.step = j.value("step", 0);
        m.plates = j.value("plates", 0);
        m.screws = j.value("screws", 0);
        m.freeHoles = j.value("freeHoles", 0);
        m.coveredFreeHoles = j.value("coveredFreeHoles", 0);
        m.obstacles = j.value("obstacles", "none");
        m.design = j.value("design", "");
        m.smallestPlate = j.value("smallestPlate", 0.0);
        m.largestPlate = j.value("largestPlate", 0.0);
        m.timeLimit = j.value("timeLimit", 0);
        m.moveBudget = j.value("moveBudget", 0);
        m.solvable = j.value("solvable", false);
        m.shortest = j.value("shortest", 0);
        // The default's type is also the type read, so the LL suffix keeps these counters from
        // being narrowed to int.
        m.states = j.value("states", 0LL);
        m.deadEnds = j.value("deadEnds", 0LL);
        m.stuck = j.value("stuck", 0LL);
        m.decoys = j.value("decoys", 0);
        m.modelRandomWin = j.value("modelRandomWin", 0.0);
        m.replayWon = j.value("replayWon", false);
        m.replayMismatches = j.value("replayMismatches", 0);
        m.games = j.value("games", 0);
        m.gameWins = j.value("gameWins", 0);
        m.gameStuck = j.value("gameStuck", 0);
        m.gameMeanMoves = j.value("gameMeanMoves", 0.0);
        m.gameMismatches = j.value("gameMismatches", 0);
        m.firstMismatch = j.value("firstMismatch", "");
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return m;
}

}  // namespace levels
