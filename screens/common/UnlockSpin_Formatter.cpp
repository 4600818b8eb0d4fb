/*
 * Picks the hint by saved level. Below 2, or without a save (taken as 0), it is fixed at 3 and p1
 * is unused; otherwise p1 "1" takes the singular term and "4" the plural.
 */
#include "screens/common/UnlockSpin_Formatter.h"

#include "foundation/DataManager.h"

void UnlockSpin_Formatter::SetAllParam(const std::string& p1, const std::string& /*mainTerm*/) {
    const DataManager::Data* data = DataManager::Record();
    const int level = data ? data->level : 0;
    if (level < 2) {
        SetTerm("unlock_at_level_x");
        param1 = "3";
    } else {
        param1 = p1;
        SetTerm(p1 == "1" ? "spin_unlock_1_level" : "spin_unlock_x_levels");
    }
    UpdateLocalizedText();
}

std::unique_ptr<engine::Component> UnlockSpin_Formatter::Clone() const { return CloneAs<UnlockSpin_Formatter>(); }
