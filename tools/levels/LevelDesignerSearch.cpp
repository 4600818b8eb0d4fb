/*
 * Searches for a board that meets a level's goal by simulated annealing with restarts. Design
 * takes a fresh draft, mutates it step by step and lets Evaluate turn each candidate into one
 * cost, lower being better. Evaluate runs the cheap checks first and calls the solver only for
 * drafts that are nearly right, so its cost bands steer the search. The best board is renumbered
 * if it is a tutorial, then passed to Refuse, whose answer decides whether the result is ok.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "board/BoardValidator.h"
#include "tools/levels/BoardGeometry.h"
#include "tools/levels/LevelDesigner.h"

namespace levels {

namespace {

// Costs at or above this break a rule of the goal; below it only the distance to the aimed win rate counts.
constexpr double RULES_MET = 10;
// A draft whose solve comes back incomplete under this cap scores 600 or more, so the search moves
// away from it.
constexpr size_t DESIGN_STATE_CAP = 80000;
// Candidates in a row that may fail to improve a run's best before the search restarts from a new
// draft.
constexpr int STALL_LIMIT = 350;
// When no outline is missing, a cost under 0.6 puts the win rate within 0.15 of the target, as 4 *
// 0.15 = 0.6.
constexpr double GOOD_ENOUGH = 0.6;

bool CoveredFreeHole(const BoardGeometry& g) {
    for (size_t h = 0; h < g.holes.size(); ++h) {
        if (g.hasScrew[h]) continue;
        for (const auto& plate : g.plates)
            if (plate.start.covers[h]) return true;
    }
    return false;
}

bool SharedPin(const BoardGeometry& g) {
    std::vector<int> count(g.holes.size(), 0);
    for (const auto& plate : g.plates)
        for (int pin : plate.pins) ++count[static_cast<size_t>(pin)];
    return std::any_of(count.begin(), count.end(), [](int c) { return c >= 2; });
}

}  // namespace

LevelDesigner::Scored LevelDesigner::Evaluate(const Draft& draft) {
    Scored s;
    s.board = Build(draft, spec_.FileName(), spec_.tutorial);
    double cost = 0;
    if (!BoardValidator::Validate(s.board).empty()) {
        s.cost = 5000;
        return s;
    }
    BoardGeometry g = BoardGeometry::Of(s.board);
    // Each reason the game might play the board differently costs alike, so the search mends them one by one.
    if (!g.fault.empty()) cost += 100 + 20.0 * g.faults;
    int plates = static_cast<int>(g.plates.size());
    // The 0 keeps a count inside the range from lowering the cost. Five plates against a maximum
    // of 3 add 200.
    cost += 100.0 * std::max({0, spec_.minPlates - plates, plates - spec_.maxPlates});
    for (const auto& plate : g.plates) cost += plate.pins.size() < 2 ? 50 : 0;
    int free = 0, ice = 0;
    for (size_t h = 0; h < g.holes.size(); ++h) {
        free += !g.hasScrew[h];
        ice += g.hasIce[h];
    }
    cost += 30.0 * std::max({0, spec_.minFreeHoles - free, free - spec_.maxFreeHoles});
    cost += 30.0 * std::abs(ice - spec_.obstacles.iceScrews);
    if (spec_.coveredFreeHole && !CoveredFreeHole(g)) cost += 40;
    if (spec_.sharedPin && !SharedPin(g)) cost += 40;
    for (size_t i = 0; i < draft.plates.size(); ++i) cost += VisibleShare(draft, i) < MIN_VISIBLE ? 40 : 0;
    // One breach of 40 still goes on to the solver, but two plates with fewer than two pins (50 +
    // 50) do not. Skipped drafts score 1000 or more.
    if (cost >= 100) {
        s.cost = cost + 900;
        return s;
    }
    // The geometry is moved away here, so the checks that read it must come earlier.
    BoardModel model(std::move(g));
    s.solved = BoardSolver::Solve(model, spec_.MoveBudget(), DESIGN_STATE_CAP, spec_.minMoves);
    if (!s.solved.complete) {
        // The cost is below 100 at this point, so this band is 600 to 699: worse than an
        // unsolvable board at 400 to 499, better than a draft that never reached the solver.
        s.cost = cost + 600;
        return s;
    }
    if (!s.solved.solvable) {
        s.cost = cost + 400;
        return s;
    }
    int shortest = static_cast<int>(s.solved.solution.size());
    // With minMoves 7 and a shortest solution of 5 this adds 10 + 12, and the early return below
    // brings it to 52.
    if (shortest < spec_.minMoves) cost += RULES_MET + 6.0 * (spec_.minMoves - shortest);
    if (shortest > spec_.maxMoves) cost += RULES_MET + 2.0 * (shortest - spec_.maxMoves);
    if (shortest < spec_.minMoves) {
        s.cost = cost + 30;  // the random players' rate was not worked out
        return s;
    }
    double win = s.solved.randomWinRate;
    if (win > spec_.maxWin) cost += RULES_MET + 100 * (win - spec_.maxWin);
    if (win < spec_.minWin) cost += RULES_MET + 100 * (spec_.minWin - win);
    if (spec_.needDeadEnd && s.solved.deadEnds == 0) cost += RULES_MET + 5;
    // For rates from 0 to 1 this adds at most 4 and the outline term at most 0.3, so a design that
    // breaks no rule stays under RULES_MET.
    cost += 4 * std::fabs(win - spec_.targetWin);
    std::set<PlateShape> outlines;
    for (const auto& plate : draft.plates) outlines.insert(plate.shape);
    int wanted = std::min({3, static_cast<int>(spec_.shapes.size()), static_cast<int>(draft.plates.size())});
    cost += 0.1 * std::max(0, wanted - static_cast<int>(outlines.size()));
    s.cost = cost;
    return s;
}

DesignResult LevelDesigner::Design(int maxEvaluations) {
    DesignResult result;
    if (!spec_.obstacles.Modelled()) {
        result.refused = "the goal asks for obstacles the model cannot play yet: " + spec_.obstacles.Text();
        return result;
    }
    Scored best;
    Draft bestDraft;
    int evaluations = 0;
    std::uniform_real_distribution<double> unit(0, 1);
    while (evaluations < maxEvaluations && best.cost >= GOOD_ENOUGH) {
        Draft draft = NewDraft();
        Scored current = Evaluate(draft);
        ++evaluations;
        double temperature = 2.0;
        int stall = 0;
        Scored localBest = current;
        while (evaluations < maxEvaluations && stall < STALL_LIMIT && localBest.cost >= GOOD_ENOUGH) {
            Draft candidate = draft;
            int changes = 1 + static_cast<int>(unit(random_) * 3);
            for (int k = 0; k < changes; ++k) Mutate(candidate);
            Scored scored = Evaluate(candidate);
            ++evaluations;
            double delta = scored.cost - current.cost;
            // A worse candidate is sometimes taken, to climb out of a local minimum. At
            // temperature 2 a rise of 2 passes about 37% of the time; at 0.02 a rise of 0.1 passes
            // less than 1%.
            if (delta <= 0 || unit(random_) < std::exp(-delta / temperature)) {
                draft = std::move(candidate);
                current = std::move(scored);
            }
            if (current.cost < localBest.cost - 1e-9) {
                localBest = current;
                stall = 0;
                if (current.cost < best.cost) {
                    best = current;
                    bestDraft = draft;
                }
            } else {
                ++stall;
            }
            // Cooling from 2.0 reaches the floor after about 920 steps; the floor also keeps the
            // division above away from zero.
            temperature = std::max(0.02, temperature * 0.995);
        }
        if (localBest.cost < best.cost) {
            best = localBest;
            bestDraft = draft;
        }
    }
    result.evaluations = evaluations;
    result.cost = best.cost;
    result.board = best.board;
    result.solved = best.solved;
    if (best.cost >= RULES_MET) {
        result.refused = "no design met the goal within " + std::to_string(evaluations) + " tries (best cost " +
                         std::to_string(best.cost) + ")";
        return result;
    }
    result.board = best.board;
    result.solution = best.solved.solution;
    if (spec_.tutorial && !result.solution.empty()) {
        std::vector<int> where = OrderForTutorial(result.board, result.solution.front());
        // The solution was found with the old hole numbers, so both ends of each move go through
        // the table to fit the reordered board.
        for (Move& m : result.solution) m = {where[static_cast<size_t>(m.from)], where[static_cast<size_t>(m.to)]};
    }
    result.refused = Refuse(result.board, spec_.MoveBudget(), &result.solved);
    result.ok = result.refused.empty();
    std::set<std::string> outlines;
    for (const auto& plate : bestDraft.plates) outlines.insert(PlateShapes::Name(plate.shape));
    // LevelReport's Variety splits text of this form at " base, " and " holes; plates:", so the
    // wording must change in both places.
    result.notes = BaseShapes::Name(bestDraft.base) + " base, " + BaseShapes::Name(bestDraft.layout) + " holes; plates:";
    for (const auto& name : outlines) result.notes += " " + name;
    return result;
}

}  // namespace levels
