#pragma once

#include "screens/common/LocalizeStringFormatter.h"

// The spin's unlock hint: the level still to reach, or the wins still missing.
class UnlockSpin_Formatter : public LocalizeStringFormatter {
public:
    using LocalizeStringFormatter::SetAllParam;
    // mainTerm is ignored: the term follows the level and the count.
    void SetAllParam(const std::string& param1, const std::string& mainTerm) override;
    std::unique_ptr<engine::Component> Clone() const override;
};
