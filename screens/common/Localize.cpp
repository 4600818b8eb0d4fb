/*
 * Looks its term up anew on each call, so it follows the current language; an empty term gives
 * empty text.
 */
#include "screens/common/Localize.h"

#include "engine/i18n/Localization.h"

std::string Localize::Translation() const { return Term.empty() ? std::string() : engine::Localization::Get(Term); }

std::unique_ptr<engine::Component> Localize::Clone() const {
    auto copy = std::make_unique<Localize>();
    copy->Term = Term;
    return copy;
}
