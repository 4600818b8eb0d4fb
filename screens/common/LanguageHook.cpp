/*
 * Finds the parts that text formatters write with and holds one language listener by its token;
 * owners pair each Listen with a Stop, since Listen overwrites the token.
 */
#include "screens/common/LanguageHook.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "screens/common/Localize.h"

void LanguageHook::FindParts(engine::Component& owner, engine::Ref<engine::Text>& text,
                             engine::Ref<Localize>& localize) {
    if (!text) text = owner.GetComponent<engine::Text>();
    if (!localize) localize = owner.GetComponent<Localize>();
    if (!localize) localize = owner.gameObject()->AddComponent<Localize>();
}

void LanguageHook::Listen(std::function<void()> onLanguageChanged) {
    token_ = engine::Localization::AddLanguageChanged(std::move(onLanguageChanged));
}

void LanguageHook::Stop() {
    if (token_) engine::Localization::RemoveLanguageChanged(token_);
    // Zero means no listener, so a repeated Stop does nothing.
    token_ = 0;
}
