#pragma once

#include "screens/common/LocalizeStringFormatter.h"

// Remaining days of a pass: "1" reads as the term "1_day_remains".
class PurchaseStatus_Formatter : public LocalizeStringFormatter {
public:
    using LocalizeStringFormatter::SetAllParam;
    void SetAllParam(const std::string& param1, const std::string& mainTerm) override;
    std::unique_ptr<engine::Component> Clone() const override;
};
