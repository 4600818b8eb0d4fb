/*
 * Writes a catalogue's measurements out as a Markdown report. Markdown puts the parts in order: an
 * introduction, the curve targets judged by Check, the counts from Variety, and a table with one
 * Row per board. Check reduces the list of measures to yes-or-no targets, using Worst to find the
 * board that comes closest to breaking a limit or breaks it furthest. The functions keep no state
 * and only build strings, so saving the report is up to the caller.
 */
#include "tools/levels/LevelReport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace levels {

namespace {

std::string Percent(double v) {
    char text[16];
    // Rounds to whole percent for display only; the checks compare the unrounded figures, so 0.504
    // prints as 50% yet fails a limit of 0.5.
    std::snprintf(text, sizeof(text), "%.0f%%", v * 100);
    return text;
}

// The worst board of those the filter picks, by a figure; "none" when the filter picks nothing.
template <class Filter, class Figure>
std::string Worst(const std::vector<BoardMeasure>& all, Filter filter, Figure figure, bool highest, double& value) {
    const BoardMeasure* worst = nullptr;
    for (const auto& m : all) {
        if (!filter(m)) continue;
        // The strict comparison keeps the first board in list order when several tie.
        if (!worst || (highest ? figure(m) > figure(*worst) : figure(m) < figure(*worst))) worst = &m;
    }
    // The value is left untouched here, which is why callers set it to 0 beforehand and test for
    // "none" before trusting it.
    if (!worst) return "none";
    value = figure(*worst);
    return worst->board;
}

// How many boards use each base plate, hole layout and plate outline, from the designer's notes
// ("oval base, rings holes; plates: disc ring").
std::string Variety(const std::vector<BoardMeasure>& all) {
    std::map<std::string, int> bases, layouts, outlines;
    double smallest = 1e9, largest = 0;
    for (const auto& m : all) {
        // Sizes are taken before the design text is parsed, so a board whose text lacks the
        // markers still counts towards the lengths.
        smallest = std::min(smallest, m.smallestPlate);
        largest = std::max(largest, m.largestPlate);
        size_t base = m.design.find(" base, "), holes = m.design.find(" holes; plates:");
        if (base == std::string::npos || holes == std::string::npos) continue;
        ++bases[m.design.substr(0, base)];
        // 7 is the length of " base, ". In "oval base, rings holes; plates: disc ring" the markers
        // sit at 4 and 16, which leaves 16 - 4 - 7 = 5 characters, "rings".
        ++layouts[m.design.substr(base + 7, holes - base - 7)];
        std::string rest = m.design.substr(holes + 15);
        // The rest starts with a space, and each turn begins at the space before a name: " disc
        // ring" yields "disc" from 0 and "ring" from 5. An outline name with a space in it would
        // be counted as two.
        for (size_t at = 0; at < rest.size();) {
            size_t next = rest.find(' ', at + 1);
            std::string name = rest.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            if (!name.empty()) ++outlines[name];
            if (next == std::string::npos) break;
            at = next;
        }
    }
    auto list = [](const std::map<std::string, int>& counts) {
        std::string text;
        for (const auto& [name, n] : counts) text += (text.empty() ? "" : ", ") + name + " " + std::to_string(n);
        return text.empty() ? std::string("none") : text;
    };
    char sizes[96];
    // Without boards the smallest length would still be its 1e9 starting value, so 0 is printed
    // instead.
    std::snprintf(sizes, sizeof(sizes), "%.1f to %.1f", all.empty() ? 0.0 : smallest, largest);
    return "| of the boards | how many use it |\n|---|---|\n| base plates | " + list(bases) + " |\n| hole layouts | " +
           list(layouts) + " |\n| plate outlines | " + list(outlines) + " |\n| plate lengths (board units; the board is 16 wide) | " +
           sizes + " |\n";
}

}  // namespace

std::vector<CurveCheck> LevelReport::Check(const std::vector<BoardMeasure>& all) {
    std::vector<CurveCheck> checks;
    // The targets are judged on the win rate from the game, not on the solver's modelRandomWin.
    auto win = [](const BoardMeasure& m) { return m.GameWinRate(); };
    struct Cap {
        int from;
        double most;
    };
    // The ranges overlap on purpose of the filter: a hard board of level 50 or more has to meet
    // the three limits together. They are looser than the caps of 0.68, 0.40 and 0.17 that
    // LevelCurve sets for the design.
    for (Cap cap : {Cap{10, 0.8}, Cap{20, 0.5}, Cap{50, 0.25}}) {
        double value = 0;
        std::string board = Worst(all, [&](const BoardMeasure& m) { return m.step == 2 && m.level >= cap.from; }, win, true, value);
        checks.push_back({"step-2 random win rate at most " + Percent(cap.most) + " from level " + std::to_string(cap.from),
                          board == "none" || value <= cap.most, "highest " + Percent(value) + " (" + board + ")"});
    }
    {
        double value = 0;
        // 12 is what HardMoves asks for at level 30, so a goal lowered by LevelCurve::Cap can lead
        // to a miss here.
        std::string board = Worst(all, [](const BoardMeasure& m) { return m.step == 2 && m.level >= 30; },
                                  [](const BoardMeasure& m) { return static_cast<double>(m.shortest); }, false, value);
        checks.push_back({"step-2 shortest solution at least 12 moves from level 30", board == "none" || value >= 12,
                          "shortest " + std::to_string(static_cast<int>(value)) + " (" + board + ")"});
    }
    {
        int boards = 0, covered = 0;
        for (const auto& m : all)
            if (m.level >= 10) {
                ++boards;
                covered += m.coveredFreeHoles > 0;
            }
        // Doubling the count avoids a rounded half: 2 of 5 fails as 4 < 5, while 3 of 5 passes. A
        // catalogue with no such boards passes.
        checks.push_back({"from level 10 on, at least half the boards start with a free hole under a plate",
                          boards == 0 || covered * 2 >= boards, std::to_string(covered) + " of " + std::to_string(boards)});
    }
    {
        int proven = 0, mismatched = 0;
        for (const auto& m : all) {
            proven += m.replayWon;
            // The sum is compared with 0 before it is added, so a board with five differences
            // counts once.
            mismatched += m.replayMismatches + m.gameMismatches > 0;
        }
        checks.push_back({"every board won by replaying its recorded solution in the game", proven == static_cast<int>(all.size()),
                          std::to_string(proven) + " of " + std::to_string(all.size())});
        checks.push_back({"the game's moves and plates follow the solver's model on every move played",
                          mismatched == 0, std::to_string(mismatched) + " boards with a difference"});
    }
    {
        // Each obstacle first shows on an easy board.
        std::map<std::string, std::pair<int, int>> first;  // obstacle -> first level on step 1, on step 2
        for (const auto& m : all) {
            if (m.obstacles == "none") continue;
            std::string kind = m.obstacles.substr(0, m.obstacles.find_last_of(' '));
            // 1000 lies above the catalogue's 100 levels and stands for "not seen". try_emplace
            // leaves an existing entry alone, so the earliest levels found so far survive.
            auto& f = first.try_emplace(kind, 1000, 1000).first->second;
            int& at = m.step == 1 ? f.first : f.second;
            at = std::min(at, m.level);
        }
        // An obstacle found only on hard boards keeps 1000 for step 1 and fails; one found only on
        // easy boards passes. The same level on both steps passes too.
        for (const auto& [kind, f] : first)
            checks.push_back({kind + " shown on an easy board before a hard one uses them", f.first <= f.second,
                              "step 1 from level " + std::to_string(f.first) + ", step 2 from level " + std::to_string(f.second)});
    }
    return checks;
}

std::string LevelReport::TableHeader() {
    // The 14 columns must stay in step with the separator line below and with the cells that Row
    // prints.
    return "| board | rate | plates | screws | free holes (covered) | shortest | random win (game) | random win (model) | "
           "dead ends | decoys | obstacles | time | plate sizes | design |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
}

std::string LevelReport::Row(const BoardMeasure& m) {
    char text[512];
    // The arguments must match the format in order and type, as snprintf cannot convert them. The
    // strings made by Percent live until the call ends, so their c_str pointers hold long enough.
    std::snprintf(text, sizeof(text),
                  "| %s | %s | %d | %d | %d (%d) | %d | %s of %d | %s | %lld of %lld | %d | %s | %d s | %.1f to %.1f | %s |\n",
                  m.board.c_str(), BoardMeasure::RateName(m.Rate()), m.plates, m.screws, m.freeHoles, m.coveredFreeHoles,
                  m.shortest, Percent(m.GameWinRate()).c_str(), m.games, Percent(m.modelRandomWin).c_str(), m.deadEnds,
                  m.states, m.decoys, m.obstacles.c_str(), m.timeLimit, m.smallestPlate, m.largestPlate, m.design.c_str());
    return text;
}

std::string LevelReport::Markdown(const std::vector<BoardMeasure>& measures, const std::string& sheetName) {
    std::string md = "# Level catalogue report\n\n";
    md += "Written by `tools/level-pipeline.py` (see the README, \"Levels\"). Every figure of the game columns was "
          "measured in the real game run headless: the recorded solution replayed by taps, and seeded random players "
          "that each turn move a screw still holding a plate into any hole the game accepts, until the board is won, "
          "no such move is left, or the step's time limit runs out at one move every two seconds. The model columns "
          "come from the solver, which walks every state the game's move rules reach.\n\n";
    md += "Contact sheet: [" + sheetName + "](" + sheetName + ")\n\n## The curve\n\n| target | met | detail |\n|---|---|---|\n";
    // Check runs afresh here on the same measures that fill the board table, so verdicts and rows
    // agree. A bar inside a rule or detail would split its table cell.
    for (const auto& c : Check(measures)) md += "| " + c.rule + " | " + (c.met ? "yes" : "**no**") + " | " + c.detail + " |\n";
    md += "\n## Variety\n\n" + Variety(measures);
    md += "\n## Boards\n\n";
    md += "Dead ends: states from which the board can no longer be won, of all states the solver reached. Decoys: "
          "moves off the shortest solution, along it, that lead into a dead end.\n\n";
    md += TableHeader();
    for (const auto& m : measures) md += Row(m);
    return md;
}

}  // namespace levels
