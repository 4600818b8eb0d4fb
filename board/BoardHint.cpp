/*
 * Finds the next move in one of two ways. NextMove first replays the recorded solution from the
 * board file's starting screws and, if the present screws match a step of it, gives that step's
 * move; otherwise Search runs. Search captures the live level once into a Board of plain arrays,
 * and Planner then explores moves on that copy without touching the level. Plate positions in the
 * copy stay as captured, so later steps are estimates, while the first move is checked with
 * Level::CanMoveInto. Holes are array indices inside the search and file ids in a Move.
 */
#include "board/BoardHint.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>

#include "board/BoardBuilder.h"
#include "board/BoardLayers.h"
#include "board/BoardLoader.h"
#include "board/BoardReplay.h"
#include "board/Cache.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/Screw.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace {

int IronMask() {
    if (GamePlay* play = GamePlay::Peek(); play && play->ironLayerMask) return play->ironLayerMask;
    return engine::LayerMask::GetMask(BoardLayers::IronLayerNames());
}

int IronHoleMask() {
    if (GamePlay* play = GamePlay::Peek(); play && play->ironHoleLayerMask) return play->ironHoleLayerMask;
    return engine::LayerMask::GetMask(BoardLayers::IRON_HOLE);
}

// A plate that no screw holds counts as gone even while its object is still active, so the search
// does not plan for plates that nothing pins.
bool Present(Iron& iron) { return iron.gameObject()->activeInHierarchy() && !iron.isFree && iron.HoleHasScrew() > 0; }

// The board as it stands, reduced to what the rules look at: which holes hold screws, which screws can be
// lifted, which holes may take one, and for each plate still up its holes, its pins and which holes it
// covers (with or without a hole of its own lined up there).
struct Board {
    struct Plate {
        std::vector<int> own;                  // holes the plate has a hole at
        std::vector<int> livePins;             // holes pinning it now
        std::vector<bool> covers;              // per hole: the plate lies over it now
        std::vector<bool> aligned;             // per hole: a hole of the plate lies over it now
        std::vector<engine::Vector2> outline;  // world points
    };
    // These lists and the per-hole lists of Plate share one index, the position in holes. It can
    // differ from the index in level.holes, because Capture skips empty entries there.
    std::vector<Hole*> holes;
    std::vector<int> ids;
    std::vector<engine::Vector2> positions;
    std::vector<bool> liftable;
    std::vector<bool> takes;
    std::vector<Plate> plates;

    int IndexOf(const Hole* hole) const {
        for (size_t i = 0; i < holes.size(); ++i)
            if (holes[i] == hole) return static_cast<int>(i);
        return -1;
    }
};

Board Capture(Level& level) {
    Board board;
    for (auto& hole : level.holes) {
        if (!hole) continue;
        board.holes.push_back(hole.get());
        board.ids.push_back(hole->id);
        engine::Vector3 p = hole->transform()->position();
        board.positions.emplace_back(p.x, p.y);
        board.liftable.push_back(hole->hasScrew && !hole->hasLock && hole->screw && hole->screw->CanPullUp());
        // Whether a screw stands in the hole is left out here, since that changes from state to
        // state; Run tests it against State::screws.
        board.takes.push_back(!hole->hasLock && !hole->hasAdsHole && static_cast<bool>(hole->screw));
    }
    const size_t n = board.holes.size();
    std::vector<Iron*> irons;
    for (auto& iron : level.irons)
        if (iron && Present(*iron)) irons.push_back(iron.get());
    board.plates.resize(irons.size());
    for (size_t p = 0; p < irons.size(); ++p) {
        Board::Plate& plate = board.plates[p];
        plate.covers.assign(n, false);
        plate.aligned.assign(n, false);
        for (const Screw_Hole& pin : irons[p]->screws_holes) {
            int h = board.IndexOf(pin.hole.get());
            // IndexOf gives -1 for a null hole as well, so this check also guards the use of
            // pin.hole below.
            if (h < 0) continue;
            plate.own.push_back(h);
            if (pin.hasScrew && pin.hole->hasScrew) plate.livePins.push_back(h);
        }
        if (auto* collider = irons[p]->GetComponent<engine::PolygonCollider2D>())
            for (engine::Vector2 local : collider->points()) {
                engine::Vector3 w = irons[p]->transform()->TransformPoint({local.x, local.y, 0});
                plate.outline.emplace_back(w.x, w.y);
            }
    }
    engine::ContactFilter2D plateHoles;
    plateHoles.useTriggers = true;
    plateHoles.SetLayerMask(IronHoleMask());
    for (size_t h = 0; h < n; ++h) {
        // Covering is tested with a small circle, so a plate whose edge comes within 0.1 of the
        // hole's centre counts; lining up is tested below at the centre point itself.
        for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(board.positions[h], 0.1f, IronMask())) {
            Iron* iron = Cache::GetIron(c);
            auto it = std::find(irons.begin(), irons.end(), iron);
            if (it != irons.end()) board.plates[static_cast<size_t>(it - irons.begin())].covers[h] = true;
        }
        std::vector<engine::Collider2D*> hits;
        engine::Physics2D::OverlapPoint(board.positions[h], plateHoles, hits);
        for (engine::Collider2D* c : hits) {
            Iron* owner = Cache::GetIronBySphere(c);
            if (!owner && c->transform()->parent()) {
                for (Iron* iron : irons)
                    if (c->transform()->parent() == iron->transform()) owner = iron;
            }
            auto it = std::find(irons.begin(), irons.end(), owner);
            if (it != irons.end()) board.plates[static_cast<size_t>(it - irons.begin())].aligned[h] = true;
        }
    }
    return board;
}

// One position of the search: the screws (a byte per hole) and the plates still up (a byte per plate).
struct State {
    std::string screws;
    std::string up;
    // Both parts are needed: a plate that has dropped stays down, so the same screw positions can
    // be reached with different plates up.
    std::string Key() const { return screws + '|' + up; }
};

class Planner {
public:
    // With strict set, a plate left on one new pin blocks everything within its reach; without it
    // the plate is judged where it was captured.
    Planner(const Board& board, bool strict) : board_(board), strict_(strict) {}

    // Lists the holes that would pin plate p in state s. A pin that held at capture counts
    // whenever its hole has a screw; another hole counts only if the plate covered it then with a
    // hole of its own lined up. Say a plate owns holes 2, 5 and 7, was pinned at 2 and 5, and lies
    // lined up over 7: with screws in 2 and 7 the result is {2, 7}.
    std::vector<int> Pins(const State& s, size_t p) const {
        const Board::Plate& plate = board_.plates[p];
        std::vector<int> pins;
        for (int h : plate.own) {
            if (s.screws[static_cast<size_t>(h)] != '1') continue;
            const bool live = std::find(plate.livePins.begin(), plate.livePins.end(), h) != plate.livePins.end();
            if (live || (plate.covers[static_cast<size_t>(h)] && plate.aligned[static_cast<size_t>(h)]))
                pins.push_back(h);
        }
        return pins;
    }

    // Whether the plate would stop a screw going into hole h.
    bool Blocks(const State& s, size_t p, size_t h) const {
        const Board::Plate& plate = board_.plates[p];
        const std::vector<int> pins = Pins(s, p);
        // Both lists follow the order of own, so they can be compared directly. A plate pinned at
        // 2 and 5 that loses 5 has pins {2}, which differs from {2, 5}, and so counts as swinging
        // in a strict search; one already hanging on 2 at capture keeps its captured position.
        const bool swinging = pins.size() == 1 && pins != plate.livePins && strict_;
        if (!swinging) return plate.covers[h] && !plate.aligned[h];
        // Hanging on a new pin, the plate may swing over any hole within its reach.
        const engine::Vector2 pivot = board_.positions[static_cast<size_t>(pins[0])];
        float reach = 0;
        for (engine::Vector2 point : plate.outline) reach = std::max(reach, (point - pivot).magnitude());
        // With no outline the reach is unknown, so the plate is taken to block.
        if (plate.outline.empty()) return true;
        return (board_.positions[h] - pivot).magnitude() <= reach + BoardBuilder::HOLE_RADIUS;
    }

    bool Blocked(const State& s, size_t h) const {
        for (size_t p = 0; p < board_.plates.size(); ++p)
            if (s.up[p] == '1' && Blocks(s, p, h)) return true;
        return false;
    }

    // Moves one screw and drops plates left without pins. One pass is enough, because a plate's
    // pins depend on the screws alone and not on other plates.
    State Apply(const State& s, int from, int to) const {
        State next = s;
        next.screws[static_cast<size_t>(from)] = '0';
        next.screws[static_cast<size_t>(to)] = '1';
        for (size_t p = 0; p < board_.plates.size(); ++p)
            if (next.up[p] == '1' && Pins(next, p).empty()) next.up[p] = '0';
        return next;
    }

    // Plates still up, then pins still holding them: lower is nearer a cleared board.
    std::pair<int, int> Score(const State& s) const {
        int up = 0, pins = 0;
        for (size_t p = 0; p < board_.plates.size(); ++p)
            if (s.up[p] == '1') {
                ++up;
                pins += static_cast<int>(Pins(s, p).size());
            }
        // Pairs compare by the first number first, so {1, 5} beats {2, 2}.
        return {up, pins};
    }

    // The first move of the way found; `solved` tells whether it clears the board.
    std::optional<BoardHint::Move> Run(const State& start, int maxStates, bool& solved,
                                       const std::vector<bool>& legalNow) {
        struct Node {
            State state;
            int parent;
            int from, to;
            int depth;
        };
        std::vector<Node> nodes;
        std::unordered_map<std::string, int> seen;
        using Entry = std::tuple<int, int, int, int>;  // up, pins, depth, node
        // Smallest tuple first: fewest plates up, then fewest pins, then the shorter way, then the
        // older node. This is a best-first search, so the way found need not be the shortest.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        nodes.push_back({start, -1, -1, -1, 0});
        seen.emplace(start.Key(), 0);
        auto [up0, pins0] = Score(start);
        open.emplace(up0, pins0, 0, 0);
        int best = 0;
        std::pair<int, int> bestScore{up0, pins0};
        solved = false;
        while (!open.empty() && static_cast<int>(nodes.size()) < maxStates) {
            auto [up, pins, depth, index] = open.top();
            open.pop();
            if (up == 0) {
                best = index;
                solved = true;
                break;
            }
            // Copied, because push_back below can reallocate nodes and leave a reference dangling.
            const State state = nodes[static_cast<size_t>(index)].state;
            const size_t n = board_.holes.size();
            // Worked out before a screw is lifted, so the plates are judged with that screw still
            // in place.
            std::vector<bool> free(n, false);
            for (size_t h = 0; h < n; ++h)
                // From the board as it stands the game's own rule decides; further on, the model.
                free[h] = state.screws[h] == '0' && board_.takes[h] && (index == 0 ? legalNow[h] : !Blocked(state, h));
            for (size_t a = 0; a < n; ++a) {
                if (state.screws[a] != '1' || !board_.liftable[a]) continue;
                for (size_t b = 0; b < n; ++b) {
                    // The search's size bounds its work on any board, however many holes it has.
                    if (!free[b] || static_cast<int>(nodes.size()) >= maxStates) continue;
                    State next = Apply(state, static_cast<int>(a), static_cast<int>(b));
                    auto [it, fresh] = seen.emplace(next.Key(), static_cast<int>(nodes.size()));
                    if (!fresh) continue;
                    auto score = Score(next);
                    nodes.push_back({std::move(next), index, static_cast<int>(a), static_cast<int>(b), depth + 1});
                    const int child = static_cast<int>(nodes.size()) - 1;
                    if (score < bestScore) {
                        bestScore = score;
                        best = child;
                    }
                    open.emplace(score.first, score.second, depth + 1, child);
                }
            }
        }
        if (bestScore.first == 0) solved = true;  // a clearing way reached as the search ran out
        // Node 0 is the start, so this means that no state reached scored lower than it.
        if (best == 0) return std::nullopt;
        // Walks back to the child of the start, whose move is the first to make. If node 9 has
        // parent 4 and node 4 has parent 0, the walk from 9 stops at 4.
        int node = best;
        while (nodes[static_cast<size_t>(node)].parent != 0) node = nodes[static_cast<size_t>(node)].parent;
        const Node& first = nodes[static_cast<size_t>(node)];
        return BoardHint::Move{board_.ids[static_cast<size_t>(first.from)], board_.ids[static_cast<size_t>(first.to)]};
    }

private:
    const Board& board_;
    bool strict_;
};

}  // namespace

Hole* BoardHint::FindHole(Level& level, int id) {
    for (auto& hole : level.holes)
        if (hole && hole->id == id) return hole.get();
    return nullptr;
}

// Applies the same flags as Capture's liftable and takes, but to the live level; a change to the
// rules belongs in both places.
bool BoardHint::CanMakeNow(Level& level, const Move& move) {
    Hole* from = FindHole(level, move.fromHole);
    Hole* to = FindHole(level, move.toHole);
    if (!from || !to || from == to) return false;
    if (!from->hasScrew || from->hasLock || !from->screw || !from->screw->CanPullUp()) return false;
    if (to->hasScrew || to->hasLock || to->hasAdsHole || !to->screw) return false;
    engine::Vector3 p = to->transform()->position();
    return Level::CanMoveInto({p.x, p.y});
}

std::optional<std::vector<BoardHint::Move>> BoardHint::RecordedSolution(const std::string& boardName) {
    // The name becomes part of an asset path, so one with a slash or two dots in a row is refused.
    if (boardName.empty() || boardName.find('/') != std::string::npos || boardName.find("..") != std::string::npos)
        return std::nullopt;
    auto text = engine::Assets::ReadText("levels/solutions/" + boardName);
    if (!text) return std::nullopt;
    std::string error;
    auto taps = BoardReplay::ParseTaps(*text, error);
    // Taps come in pairs, the screw to lift and then the hole to take, so an odd count cannot be a
    // list of moves.
    if (!taps || taps->size() % 2 != 0) {
        engine::Log::Warning("Hint: the solution of " + boardName + " is not a list of moves" +
                             (error.empty() ? "" : ": " + error));
        return std::nullopt;
    }
    std::vector<Move> moves;
    for (size_t i = 0; i + 1 < taps->size(); i += 2) {
        if (!(*taps)[i].hole || !(*taps)[i + 1].hole) {
            engine::Log::Warning("Hint: the solution of " + boardName + " taps outside the holes");
            return std::nullopt;
        }
        moves.push_back({*(*taps)[i].hole, *(*taps)[i + 1].hole});
    }
    return moves;
}

// Replays the solution on a list of screw ids until it equals the screws now on the board. With
// initial screws {1, 3}, moves 3 to 5 and 1 to 7, and a board at {1, 5}, the first move is passed
// over and 1 to 7 is given. After the last move no comparison follows, so a finished solution
// gives none.
std::optional<BoardHint::Move> BoardHint::FromRecorded(Level& level, const std::vector<Move>& solution,
                                                       const std::vector<int>& initialScrews) {
    std::vector<int> now;
    for (auto& hole : level.holes)
        if (hole && hole->hasScrew) now.push_back(hole->id);
    std::sort(now.begin(), now.end());
    std::vector<int> screws = initialScrews;
    std::sort(screws.begin(), screws.end());
    for (const Move& move : solution) {
        if (screws == now) return CanMakeNow(level, move) ? std::optional<Move>(move) : std::nullopt;
        auto from = std::find(screws.begin(), screws.end(), move.fromHole);
        if (from == screws.end() || std::binary_search(screws.begin(), screws.end(), move.toHole)) return std::nullopt;
        *from = move.toHole;
        // Overwriting an id can break the order, which both the comparison and binary_search rely
        // on.
        std::sort(screws.begin(), screws.end());
    }
    return std::nullopt;
}

std::optional<BoardHint::Move> BoardHint::Search(Level& level, int maxStates) {
    const Board board = Capture(level);
    const size_t n = board.holes.size();
    State start;
    start.screws.assign(n, '0');
    for (size_t h = 0; h < n; ++h)
        if (board.holes[h]->hasScrew) start.screws[h] = '1';
    start.up.assign(board.plates.size(), '1');
    if (board.plates.empty()) return std::nullopt;
    // The first move is checked against the board itself.
    std::vector<bool> legalNow(n, false);
    for (size_t h = 0; h < n; ++h) {
        if (start.screws[h] == '1' || !board.takes[h]) continue;
        legalNow[h] = Level::CanMoveInto(board.positions[h]);
    }
    // A plate left hanging on a new pin may swing over the holes around it: first search as if it does,
    // then, when that finds no way, as if it stays where it is.
    bool solved = false;
    std::optional<Move> strict = Planner(board, true).Run(start, maxStates, solved, legalNow);
    if (solved) return strict;
    // The limit maxStates applies to each run, so both together may visit twice as many.
    std::optional<Move> loose = Planner(board, false).Run(start, maxStates, solved, legalNow);
    // When neither run clears the board, the cautious one's best move is preferred if it has one.
    if (solved || !strict) return loose;
    return strict;
}

std::optional<BoardHint::Move> BoardHint::NextMove(Level* level, Source* source) {
    if (source) *source = Source::None;
    if (!level) level = Level::Instance.get();
    if (!level) return std::nullopt;
    if (auto solution = RecordedSolution(level->boardName)) {
        // FromRecorded needs the screws' starting positions, which come from the board file
        // because those in the live level move with play.
        auto board = BoardLoader::LoadBuiltIn(level->boardName);
        if (board.board) {
            std::vector<int> initial;
            for (const BoardHoleData& hole : board.board->holes)
                if (hole.hasScrew) initial.push_back(hole.id);
            if (auto move = FromRecorded(*level, *solution, initial)) {
                if (source) *source = Source::Recorded;
                return move;
            }
        }
    }
    auto move = Search(*level);
    if (move && source) *source = Source::Search;
    return move;
}
