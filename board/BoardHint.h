#pragma once

#include <optional>
#include <string>
#include <vector>

class Hole;
class Level;

// The hint of a board: the next move towards clearing it, as a screw to lift and the hole to take.
// While the player's screws stand where the board's recorded solution puts them after some of its moves,
// the hint is the solution's next move; otherwise (a board without a solution, or play that left it) a
// search over the board as it stands finds one.
class BoardHint {
public:
    // Holes by the board file's ids.
    struct Move {
        int fromHole = 0;
        int toHole = 0;
        bool operator==(const Move&) const = default;
    };
    // Where a hint came from.
    enum class Source { None, Recorded, Search };

    // Search size before the best move found so far is given.
    static constexpr int MAX_STATES = 6000;

    // The next move on `level` (the current board by default); none when no move can be made.
    static std::optional<Move> NextMove(Level* level = nullptr, Source* source = nullptr);

    // The moves of a board's recorded solution (assets "levels/solutions/<board>"), none when it has none.
    static std::optional<std::vector<Move>> RecordedSolution(const std::string& boardName);
    // The recorded solution's next move from where the board stands, when the board is on its path.
    static std::optional<Move> FromRecorded(Level& level, const std::vector<Move>& solution,
                                            const std::vector<int>& initialScrews);
    // A search from where the board stands: the first move of a way to clear it, or of the way that gets
    // furthest when none is found within MAX_STATES.
    static std::optional<Move> Search(Level& level, int maxStates = MAX_STATES);

    // Whether the move can be made now: a screw that can be lifted into a free hole it may take.
    static bool CanMakeNow(Level& level, const Move& move);
    static Hole* FindHole(Level& level, int id);
};
