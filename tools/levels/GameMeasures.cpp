/*
 * Plays boards move by move, with a given list or with seeded random players, and sums up how the
 * games end. Where the real game is used, BoardModel advances alongside it and Compare checks the
 * two after each accepted move. Note keeps the tally of differences and the text of the first. The
 * model must be given only the moves the game accepted, or every later comparison would be against
 * the wrong state.
 */
#include "tools/levels/GameMeasures.h"

#include <algorithm>

#include "board/BoardData.h"
#include "tools/levels/GameSession.h"
#include "tools/levels/RandomPlayer.h"

namespace levels {

namespace {

// Writes moves with the board's own hole ids rather than list indices, for example "3>7 4>7".
std::string Describe(const std::vector<Move>& moves, const BoardGeometry& g) {
    std::string text;
    for (const Move& m : moves) {
        if (!text.empty()) text += " ";
        text += std::to_string(g.holeIds[static_cast<size_t>(m.from)]) + ">" + std::to_string(g.holeIds[static_cast<size_t>(m.to)]);
    }
    return text;
}

// Compares the game after a move with the model's prediction; empty when they agree.
std::string Compare(const GameSession& game, const BoardModel& model, const BoardState& expected) {
    // Screws are compared first, then plates, then the offered moves, and the first difference is
    // reported. Ice cracks are left out, as ReadState does not read them.
    BoardState real = game.ReadState(model);
    if (real.screws != expected.screws) return "screws differ";
    for (int p = 0; p < model.plateCount(); ++p)
        if (BoardModel::Status(real, p) != BoardModel::Status(expected, p))
            return "plate " + std::to_string(model.geometry().plates[static_cast<size_t>(p)].id) + " is " +
                   std::to_string(BoardModel::Status(real, p)) + " in the game, " +
                   std::to_string(BoardModel::Status(expected, p)) + " in the model";
    // The lists are compared in order too, so the model and GameSession::Moves must list moves in
    // the same sequence.
    std::vector<Move> modelMoves;
    model.UsefulMoves(expected, modelMoves);
    std::vector<Move> realMoves = game.UsefulMoves();
    if (realMoves != modelMoves)
        return "moves differ: game " + Describe(realMoves, model.geometry()) + " / model " + Describe(modelMoves, model.geometry());
    return {};
}

// An empty `what` means agreement. All differences are counted, but only the first is described.
void Note(int& count, std::string& first, const std::string& what, const std::string& where) {
    if (what.empty()) return;
    ++count;
    if (first.empty()) first = where + ": " + what;
}

}  // namespace

ReplayOutcome GameMeasures::Replay(const BoardData& board, const std::vector<Move>& moves, const std::string& dataDir) {
    ReplayOutcome out;
    BoardModel model(BoardGeometry::Of(board));
    GameSession game(dataDir);
    if (!game.ok() || !game.Load(board)) return out;
    out.loaded = true;
    BoardState state = model.Start();
    // The starting position is checked as well, so the count can be 1 before any move.
    Note(out.mismatches, out.firstMismatch, Compare(game, model, state), "at the start");
    for (size_t i = 0; i < moves.size(); ++i) {
        // The rest of the list assumes this move was made, so the replay ends here.
        if (!game.Play(moves[i])) {
            out.refusedAt = static_cast<int>(i);
            break;
        }
        ++out.movesMade;
        state = model.Apply(state, moves[i]);
        Note(out.mismatches, out.firstMismatch, Compare(game, model, state), "after move " + std::to_string(i + 1));
    }
    out.won = game.FinishFalls();
    out.frames = game.frames();
    return out;
}

// Game g uses seed + g, so its player starts from the same seed however many games are asked for.
RandomPlayOutcome GameMeasures::RandomPlayers(const BoardData& board, int games, uint64_t seed, int moveBudget,
                                              const std::string& dataDir) {
    RandomPlayOutcome out;
    BoardModel model(BoardGeometry::Of(board));
    GameSession game(dataDir);
    if (!game.ok()) return out;
    long long totalMoves = 0;
    for (int g = 0; g < games; ++g) {
        // A failed load ends the run; the averages then cover just the games already played.
        if (!game.Load(board)) break;
        RandomPlayer player(seed + static_cast<uint64_t>(g));
        BoardState state = model.Start();
        int moves = 0;
        bool stuck = false;
        while (game.PlatesLeft() > 0 && moves < moveBudget) {
            std::vector<Move> offered = game.UsefulMoves();
            if (offered.empty()) {
                stuck = true;
                break;
            }
            Move move = player.Pick(offered);
            bool made = game.Play(move);
            // A refused move uses up budget too, which keeps the loop finite if the game goes on
            // refusing.
            ++moves;
            if (!made) {
                Note(out.mismatches, out.firstMismatch, "the game refused a move it offered", "game " + std::to_string(g));
                // The model is not advanced, so it stays at the position the game is still in.
                continue;
            }
            state = model.Apply(state, move);
            Note(out.mismatches, out.firstMismatch, Compare(game, model, state),
                 "game " + std::to_string(g) + " move " + std::to_string(moves));
        }
        // No plate is held any more, but the win is flagged only later, so the falls are waited
        // for. A game with plates left skips the wait.
        bool won = game.PlatesLeft() == 0 && game.FinishFalls();
        ++out.games;
        out.wins += won;
        // Each game lands in exactly one of wins, stuck and outOfMoves.
        out.stuck += !won && stuck;
        out.outOfMoves += !won && !stuck;
        totalMoves += moves;
    }
    out.meanMoves = out.games ? static_cast<double>(totalMoves) / out.games : 0;
    out.frames = game.frames();
    return out;
}

// Mirrors RandomPlayers, seeds and tallies included, with the model's own win test in place of the
// physics.
RandomPlayOutcome GameMeasures::RandomPlayersOnModel(const BoardModel& model, int games, uint64_t seed, int moveBudget) {
    RandomPlayOutcome out;
    long long totalMoves = 0;
    std::vector<Move> offered;
    for (int g = 0; g < games; ++g) {
        RandomPlayer player(seed + static_cast<uint64_t>(g));
        BoardState state = model.Start();
        int moves = 0;
        bool stuck = false;
        // The win is tested again after the loop, so winning on the last allowed move counts: with
        // a budget of 5, a win on move 5 is a win.
        while (!model.IsWon(state) && moves < moveBudget) {
            model.UsefulMoves(state, offered);
            if (offered.empty()) {
                stuck = true;
                break;
            }
            state = model.Apply(state, player.Pick(offered));
            ++moves;
        }
        bool won = model.IsWon(state);
        ++out.games;
        out.wins += won;
        out.stuck += !won && stuck;
        out.outOfMoves += !won && !stuck;
        totalMoves += moves;
    }
    out.meanMoves = out.games ? static_cast<double>(totalMoves) / out.games : 0;
    return out;
}

}  // namespace levels
