/*
 * Forwards alerts to TextAlert. The plugged toast is static, so its address outlives the call that
 * hands it over.
 */
#include "screens/common/ScreenSeams.h"

#include "foundation/ITextAlert.h"
#include "foundation/Seam.h"
#include "screens/common/TextAlert.h"

namespace {

struct Toast : ITextAlert {
    void PushAlert(const std::string& text) override { TextAlert::Ins()->PushAlert(text); }
};

}  // namespace

void PlugScreenSeams() {
    static Toast toast;
    Seam<ITextAlert>::Plug(&toast);
}
