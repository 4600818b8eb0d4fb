/*
 * Sets the caller's term, then replaces it when the count is "1"; "2" keeps mainTerm. The write
 * comes last.
 */
#include "screens/common/PurchaseStatus_Formatter.h"

void PurchaseStatus_Formatter::SetAllParam(const std::string& p1, const std::string& mainTerm) {
    SetTerm(mainTerm);
    if (p1 == "1") SetTerm("1_day_remains");
    param1 = p1;
    UpdateLocalizedText();
}

std::unique_ptr<engine::Component> PurchaseStatus_Formatter::Clone() const { return CloneAs<PurchaseStatus_Formatter>(); }
