#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/levels/BoardMeasure.h"

namespace levels {

// One target of the difficulty curve, checked on the measured catalogue.
struct CurveCheck {
    std::string rule;
    bool met = false;
    std::string detail;
};

// The Markdown report of a catalogue: the curve's targets checked on the measures, then one table row
// per board.
class LevelReport {
public:
    static std::vector<CurveCheck> Check(const std::vector<BoardMeasure>& measures);
    static std::string Row(const BoardMeasure& m);
    static std::string TableHeader();
    static std::string Markdown(const std::vector<BoardMeasure>& measures, const std::string& sheetName);
};

}  // namespace levels
