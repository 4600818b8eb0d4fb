#include "screens/common/PurchaseStatus_Formatter.h"

void PurchaseStatus_Formatter::SetAllParam(const std::string& p1, const std::string& mainTerm) {
    SetTerm(mainTerm);
    if (p1 == "1") SetTerm("1_day_remains");
    param1 = p1;
    UpdateLocalizedText();
}

std::unique_ptr<engine::Component> PurchaseStatus_Formatter::Clone() const {
    auto copy = std::make_unique<PurchaseStatus_Formatter>();
    copy->param1 = param1;
    copy->param2 = param2;
    copy->param3 = param3;
    return copy;
}
