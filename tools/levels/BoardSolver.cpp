/*
 * Walks a board's positions breadth first from the start, numbering each new one, then reads the
 * shortest win, the dead ends, the decoys and a random player's odds off the resulting graph.
 * StateIndex turns a position into its number, and Graph keeps positions and edges under those
 * numbers. The forward walk has to end first, because the backward walk from the wins and the odds
 * table both read its edges. Dead ends, decoys and odds are filled in only when the cap did not
 * cut the walk short.
 */
#include "tools/levels/BoardSolver.h"

#include <algorithm>
#include <deque>

namespace levels {

namespace {

// Open addressing with linear probing, keys kept in the slots: the walk looks a state up once per move.
class StateIndex {
public:
    // Capacity stays a power of two so that masking the hash picks a slot. For 65536 expected
    // states it comes to 131072 slots.
    explicit StateIndex(size_t expected) {
        size_t capacity = 1024;
        while (capacity < expected * 2) capacity *= 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
    }
    // The state's index, or -1 after adding it under `next`.
    int FindOrAdd(const BoardState& s, int next) {
        // At least half of the slots stay free, so a probe always reaches an empty one and ends.
        // Growing comes before the hash is masked because it changes mask_.
        if (count_ * 2 >= slots_.size()) Grow();
        size_t at = BoardStateHash{}(s) & mask_;
        while (slots_[at].value >= 0) {
            if (slots_[at].key == s) return slots_[at].value;
            at = (at + 1) & mask_;
        }
        slots_[at] = {s, next};
        ++count_;
        return -1;
    }
    int Find(const BoardState& s) const {
        size_t at = BoardStateHash{}(s) & mask_;
        while (slots_[at].value >= 0) {
            if (slots_[at].key == s) return slots_[at].value;
            at = (at + 1) & mask_;
        }
        return -1;
    }

private:
    // A negative value marks a free slot; stored values are state numbers, which start at 0.
    struct Slot {
        BoardState key;
        int value = -1;
    };
    // A slot's place depends on the mask, so the entries are placed again under the new one. Their
    // keys are already unique and need no comparing.
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old)
            if (slot.value >= 0) {
                size_t at = BoardStateHash{}(slot.key) & mask_;
                while (slots_[at].value >= 0) at = (at + 1) & mask_;
                slots_[at] = slot;
            }
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

struct Graph {
    std::vector<BoardState> states;
    std::vector<int> parent;
    std::vector<Move> parentMove;
    std::vector<size_t> edgeStart;  // successors of state i: edges[edgeStart[i] .. edgeStart[i + 1])
    std::vector<int> edges;
    std::vector<uint8_t> useful;    // per edge: the move's screw still held a plate
    std::vector<uint8_t> won;
};

}  // namespace

SolveResult BoardSolver::Solve(const BoardModel& model, int moveBudget, size_t stateCap, int randomFromMoves) {
    SolveResult result;
    result.moveBudget = moveBudget;
    Graph g;
    StateIndex index(std::min<size_t>(stateCap, 1 << 16));
    // Returns the number of a known state or appends a new one to the per-state arrays, which must
    // grow together. A state met again keeps its first parent, which in breadth-first order lies
    // on a shortest path to it.
    auto add = [&](const BoardState& s, int parent, Move move) {
        int next = static_cast<int>(g.states.size());
        int found = index.FindOrAdd(s, next);
        if (found >= 0) return found;
        g.states.push_back(s);
        g.parent.push_back(parent);
        g.parentMove.push_back(move);
        g.won.push_back(model.IsWon(s));
        return next;
    };
    // The start gets number 0; its parent of -1 ends the walk back that collects the solution.
    add(model.Start(), -1, {});
    std::vector<Move> moves;
    int firstWin = -1;
    result.complete = true;
    for (size_t i = 0; i < g.states.size(); ++i) {
        // Pushed before either `continue`, so a state that is not expanded still gets an (empty)
        // edge range.
        g.edgeStart.push_back(g.edges.size());
        // A copy, because add() may reallocate g.states while this state's moves are applied.
        const BoardState s = g.states[i];
        if (g.won[i]) {
            if (firstWin < 0) firstWin = static_cast<int>(i);
            continue;
        }
        // The cap stops the expanding, not the loop: states already queued are still tested for a
        // win. The total can pass the cap by the moves of the last state expanded.
        if (g.states.size() >= stateCap) {
            result.complete = false;
            continue;
        }
        model.Moves(s, moves);
        uint64_t held = model.HeldMask(s);
        for (const Move& m : moves) {
            int next = add(model.Apply(s, m), static_cast<int>(i), m);
            g.edges.push_back(next);
            g.useful.push_back((held >> m.from) & 1u);
        }
        if (moves.empty()) ++result.stuck;
    }
    g.edgeStart.push_back(g.edges.size());
    result.states = g.states.size();
    result.solvable = firstWin >= 0;
    if (result.solvable) {
        for (int at = firstWin; g.parent[static_cast<size_t>(at)] >= 0; at = g.parent[static_cast<size_t>(at)])
            result.solution.push_back(g.parentMove[static_cast<size_t>(at)]);
        std::reverse(result.solution.begin(), result.solution.end());
    }

    // Which states can still be won: walk the edges backwards from every won state.
    size_t n = g.states.size();
    // Counting sort of the edges by target. With three states and edge targets 1, 2, 1, backStart
    // becomes 0, 0, 2, 3: state 1's predecessors fill back[0..2) and state 2's back[2..3).
    std::vector<size_t> backStart(n + 1, 0);
    for (int to : g.edges) ++backStart[static_cast<size_t>(to) + 1];
    for (size_t i = 0; i < n; ++i) backStart[i + 1] += backStart[i];
    std::vector<int> back(g.edges.size());
    {
        std::vector<size_t> fill(backStart.begin(), backStart.end() - 1);
        for (size_t i = 0; i < n; ++i)
            for (size_t e = g.edgeStart[i]; e < g.edgeStart[i + 1]; ++e) back[fill[static_cast<size_t>(g.edges[e])]++] = static_cast<int>(i);
    }
    std::vector<uint8_t> canWin(n, 0);
    std::deque<int> queue;
    for (size_t i = 0; i < n; ++i)
        if (g.won[i]) {
            canWin[i] = 1;
            queue.push_back(static_cast<int>(i));
            ++result.winningStates;
        }
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        for (size_t b = backStart[static_cast<size_t>(at)]; b < backStart[static_cast<size_t>(at) + 1]; ++b)
            if (int from = back[b]; !canWin[static_cast<size_t>(from)]) {
                canWin[static_cast<size_t>(from)] = 1;
                queue.push_back(from);
            }
    }
    // After a cut walk, unexpanded states have no edges and would pass for dead ends.
    if (result.complete)
        for (size_t i = 0; i < n; ++i) result.deadEnds += !canWin[i];

    // Decoys: along the shortest solution, the moves that leave every win behind.
    if (result.solvable && result.complete) {
        // The walk was complete, so each position reached here has a number and Find does not
        // return -1.
        BoardState at = model.Start();
        for (const Move& step : result.solution) {
            model.Moves(at, moves);
            for (const Move& m : moves)
                if (!(m == step) && !canWin[static_cast<size_t>(index.Find(model.Apply(at, m)))]) ++result.decoys;
            at = model.Apply(at, step);
        }
    }

    // The aimless player's chance, by moves left: p[b][i] for b moves still allowed.
    if (result.complete && result.solvable && moveBudget > 0 && static_cast<int>(result.solution.size()) >= randomFromMoves) {
        // With no moves left only won states count as 1. Each pass then allows one more move: a
        // state with two useful edges, one to a win and one to a dead end, gets 0.5.
        std::vector<double> previous(n, 0), current(n, 0);
        for (size_t i = 0; i < n; ++i) previous[i] = g.won[i] ? 1 : 0;
        for (int b = 1; b <= moveBudget; ++b) {
            for (size_t i = 0; i < n; ++i) {
                if (g.won[i]) {
                    current[i] = 1;
                    continue;
                }
                double sum = 0;
                int count = 0;
                for (size_t e = g.edgeStart[i]; e < g.edgeStart[i + 1]; ++e)
                    if (g.useful[e]) {
                        sum += previous[static_cast<size_t>(g.edges[e])];
                        ++count;
                    }
                current[i] = count ? sum / count : 0;
            }
            std::swap(previous, current);
        }
        result.randomWinRate = previous[0];
    }
    return result;
}

}  // namespace levels
