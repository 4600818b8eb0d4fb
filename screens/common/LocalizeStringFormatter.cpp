/*
 * Turns a term and up to three parameters into shown text: SetAllParam stores them,
 * UpdateLocalizedText fetches and fills the translation, and Write puts it into the text. The term
 * itself lives in the Localize component, so anything else reading that component sees a change
 * too.
 */
#include "screens/common/LocalizeStringFormatter.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "screens/common/Localize.h"

void LocalizeStringFormatter::Awake() { LanguageHook::FindParts(*this, localizedTmp, localize); }

void LocalizeStringFormatter::OnEnable() {
    language_.Listen([this] { UpdateLocalizedText(); });
    UpdateLocalizedText();
}

void LocalizeStringFormatter::OnDisable() { language_.Stop(); }

void LocalizeStringFormatter::UpdateLocalizedText() {
    if (!localize) return;
    Write(engine::Localization::FormatText(localize->Translation(), {param1, param2, param3}));
}

// The term is the last argument in each overload, so with two strings the second is the term, not
// a parameter.
void LocalizeStringFormatter::SetAllParam(const std::string& p1, const std::string& mainTerm) {
    SetTerm(mainTerm);
    param1 = p1;
    UpdateLocalizedText();
}

void LocalizeStringFormatter::SetAllParam(const std::string& p1, const std::string& p2, const std::string& mainTerm) {
    SetTerm(mainTerm);
    param1 = p1;
    param2 = p2;
    UpdateLocalizedText();
}

void LocalizeStringFormatter::SetAllParam(const std::string& p1, const std::string& p2, const std::string& p3,
                                          const std::string& mainTerm) {
    SetTerm(mainTerm);
    param1 = p1;
    param2 = p2;
    param3 = p3;
    UpdateLocalizedText();
}

// The static empty string gives the returned reference something lasting to refer to when there is
// no Localize.
const std::string& LocalizeStringFormatter::Term() const {
    static const std::string none;
    return localize ? localize->Term : none;
}

void LocalizeStringFormatter::SetTerm(const std::string& term) {
    if (term.empty()) return;
    // Looked up here as well as in Awake, so a term can be set before Awake has run.
    if (!localize) localize = gameObject()->GetComponent<Localize>();
    if (!localize) localize = gameObject()->AddComponent<Localize>();
    localize->SetTerm(term);
}

void LocalizeStringFormatter::Write(const std::string& text) {
    if (!localizedTmp) localizedTmp = GetComponent<engine::Text>();
    if (localizedTmp) localizedTmp->SetText(text);
}

// The clone's text and Localize references start empty, to be found on its own object.
std::unique_ptr<engine::Component> LocalizeStringFormatter::Clone() const { return CloneAs<LocalizeStringFormatter>(); }

LocalizeStringFormatter* LocalizeStringFormatter::Attach(engine::Text* text, const std::string& term,
                                                         const std::string& p1, const std::string& p2,
                                                         const std::string& p3) {
    if (!text) return nullptr;
    engine::GameObject* go = text->gameObject();
    // The term is in place before the formatter is added, so a formatter enabled at once already
    // finds it.
    if (!go->GetComponent<Localize>()) go->AddComponent<Localize>()->SetTerm(term);
    auto* formatter = go->GetComponent<LocalizeStringFormatter>();
    if (!formatter) formatter = go->AddComponent<LocalizeStringFormatter>();
    formatter->localizedTmp = text;
    // This overwrites all three parameters, so attaching again with fewer clears the rest, while
    // an empty term keeps the old one.
    formatter->SetAllParam(p1, p2, p3, term);
    return formatter;
}
