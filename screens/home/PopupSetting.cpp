/*
 * Builds the settings popup in code and turns its taps into changes of the player's record, the
 * sound manager, the language and the fan page link. Create makes two overlapping panels, main and
 * languages, of which one is visible at a time, and fills the popup's object fields. OnEnable and
 * Start then bring the rows in line with the record, and the tap handlers keep record and rows in
 * step afterwards. Settings flags live in the shared DataManager record, while the language goes
 * to PlayerPrefs. The record and the managers may be absent, so each handler checks them before
 * use.
 */
#include "screens/home/PopupSetting.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "foundation/PrefKeys.h"
#include "foundation/SoundManager.h"
#include "platform/IUrlOpener.h"
#include "platform/PlatformServices.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/BackendManager.h"
#include "services/MediationManager.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

using namespace HomeLeastPopupKit;

namespace {

// Used when the matching setting is absent; Link puts the page id where the two link templates
// have {0}.
constexpr const char* DEFAULT_PAGE_ID = "plankora.game";
constexpr const char* DEFAULT_APP_LINK = "plankora-social://page/{0}";
constexpr const char* DEFAULT_WEB_URL = "https://social.plankora.example.invalid/{0}";

// Skips references that are empty, so callers can pass fields whose objects were not built.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// A page id goes into a link: anything but letters, digits, '.', '-' and '_' is refused.
bool IsSafePageId(const std::string& id) {
    // An id of 64 characters passes and one of 65 is refused. Since '/', '?', ':' and '%' are
    // refused as well, an id cannot add a path or query to the link it is put into.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// An unusable id from the settings, an empty one included, is logged and replaced by the default,
// so the result always passes IsSafePageId when the default does.
std::string PageIdSetting() {
    const std::string id = engine::Settings::GetString(PopupSetting::SETTING_PAGE_ID, DEFAULT_PAGE_ID);
    if (IsSafePageId(id)) return id;
    engine::Log::Warning("Settings: social page id '" + id + "' refused (letters, digits, '.', '-', '_' only); " +
                         "the default page is used");
    return DEFAULT_PAGE_ID;
}

std::string Link(const char* setting, const char* fallback, const std::string& id) {
    return engine::Localization::FormatText(engine::Settings::GetString(setting, fallback), {id});
}

DataManager::Data* Record() { return DataManager::Record(); }

}  // namespace

// The reward row and the plain fan page row share one place, so exactly one is switched on: the
// reward row while its first click is still open, the plain row after it or without a record. The
// consent row needs a mediation manager that answers true to IsConsent.
void PopupSetting::OnEnable() {
    MediationManager* mediation = MediationManager::Get();
    SetActive(consentForm, mediation && mediation->IsConsent());
    DataManager::Data* data = Record();
    const bool first = data && data->isFirstClickFacebook;
    SetActive(fbGoldenScrewGO, first);
    SetActive(fbGO, !first);
}

// Without a record the faces stay as SwitchRow built them, with on shown and off hidden.
void PopupSetting::Start() {
    DataManager::Data* data = Record();
    if (!data) return;
    SetActive(musicOn, data->isMusicOn);
    SetActive(musicOff, !data->isMusicOn);
    SetActive(soundOn, data->isSoundOn);
    SetActive(soundOff, !data->isSoundOn);
    SetActive(vibrateOn, data->isVibrate);
    SetActive(vibrateOff, !data->isVibrate);
}

void PopupSetting::Close() { HomeLeastPopup::Close(); }

namespace {

// Shared by both music faces: stores the flag, swaps the faces, then passes the new state to the
// sound manager before the tap feedback.
void SwitchMusic(PopupSetting& popup, bool on) {
    if (DataManager::Data* data = Record()) data->isMusicOn = on;
    SetActive(popup.musicOn, on);
    SetActive(popup.musicOff, !on);
    if (SoundManager* sound = SoundManager::Get()) sound->ChangeMusicSetting(on);
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

}  // namespace

void PopupSetting::MusicOn() { SwitchMusic(*this, true); }
void PopupSetting::MusicOff() { SwitchMusic(*this, false); }

// The sound manager learns of the change before Click is called, so the click comes with sound
// already switched on.
void PopupSetting::SoundOn() {
    if (DataManager::Data* data = Record()) data->isSoundOn = true;
    SetActive(soundOn, true);
    SetActive(soundOff, false);
    if (SoundManager* sound = SoundManager::Get()) sound->ChangeSoundSetting(true);
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Unlike the other switches this one calls no Click, since the player has just turned sound off;
// the vibration is the feedback.
void PopupSetting::SoundOff() {
    if (DataManager::Data* data = Record()) data->isSoundOn = false;
    SetActive(soundOn, false);
    SetActive(soundOff, true);
    if (SoundManager* sound = SoundManager::Get()) sound->ChangeSoundSetting(false);
    UIFeedback::Vibrate();
}

// The flag is set first, so the record already allows vibration when Vibrate is called.
void PopupSetting::VibrateOn() {
    if (DataManager::Data* data = Record()) data->isVibrate = true;
    SetActive(vibrateOn, true);
    SetActive(vibrateOff, false);
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Gives a click but no vibration, the counterpart of SoundOff.
void PopupSetting::VibrateOff() {
    if (DataManager::Data* data = Record()) data->isVibrate = false;
    SetActive(vibrateOn, false);
    SetActive(vibrateOff, true);
    UIFeedback::Click();
}

void PopupSetting::OpenConsentForm() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (MediationManager* mediation = MediationManager::Get()) mediation->LoadAndShowCmpFlow();
}

// The ticks are set again at each opening, because the current language can change outside this
// popup, as ApplySavedLanguage does.
void PopupSetting::OpenPopupLanguage() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    SetActive(popupMainSettingGO, false);
    SetActive(popupLanguageGO, true);
    MarkCurrentLanguage();
}

void PopupSetting::CloseLanguage() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    SetActive(popupMainSettingGO, true);
    SetActive(popupLanguageGO, false);
}

// Both fan page rows land here, and the record's flag decides the path. The first click pays the
// reward, swaps the rows, starts the screw flight and opens the page after a delay; later clicks,
// or a missing record, open the page at once.
void PopupSetting::OpenFacebook() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    DataManager::Data* data = Record();
    if (!data || !data->isFirstClickFacebook) {
        OpenFanPage();
        return;
    }
    // Cleared before anything is paid, so a second tap during the delay takes the branch above and
    // the reward is given once.
    data->isFirstClickFacebook = false;
    data->goldenScrew = DataManager::SaturatingAdd(data->goldenScrew, FACEBOOK_REWARD);
    if (BackendManager* backend = BackendManager::Get()) backend->golden_screw_earn("facebook", FACEBOOK_REWARD);
    GameManager* manager = GameManager::Get();
    if (manager) {
        // The count for the flight is the reward alone, not the new balance, which the record
        // already holds.
        manager->goldenScrewCount = FACEBOOK_REWARD;
        manager->canGoldenScrewFly = true;
    }
    SetActive(fbGoldenScrewGO, false);
    SetActive(fbGO, true);
    if (manager) {
        FormHome* home = Home();
        // The route's target is the home screen's screw icon, or null when there is no home
        // screen; it is set before the flight starts.
        manager->SetupGoldenScrewRouteDefault(home ? home->goldenScrewIcon.get() : nullptr);
        manager->AutoFlyGoldenScrew();
    }
    // The popup can be destroyed while the delay runs, so the callback holds a Ref and does
    // nothing once it is empty.
    engine::Ref<PopupSetting> self(this);
    engine::Tween::DelayedCall(this, FAN_PAGE_DELAY, [self] {
        if (self) self->OpenFanPage();
    });
}

// Create normally fills the page id; it is read here just when still empty. The web page is tried
// after the app link fails, and its own result is not checked.
void PopupSetting::OpenFanPage() {
    if (facebookPageId.empty()) facebookPageId = PageIdSetting();
    platform::IUrlOpener& opener = platform::PlatformServices::UrlOpener();
    const std::string appLink = Link(SETTING_APP_LINK, DEFAULT_APP_LINK, facebookPageId);
    // The opener refuses what it cannot open (here: the social app's own link); the web page is next.
    if (opener.OpenURL(appLink)) return;
    engine::Log::Warning("Error opening Facebook page: the app link " + appLink + " could not be opened");
    opener.OpenURL(Link(SETTING_WEB_URL, DEFAULT_WEB_URL, facebookPageId));
}

void PopupSetting::ChangeLanguage(const std::string& language) {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (!engine::Localization::SetCurrentLanguage(language)) {
        engine::Log::Warning("Settings: language '" + language + "' has no table; the texts stay in English");
    }
    // Stores the language in force rather than the requested one, so a failed switch does not save
    // a language without a table.
    engine::PlayerPrefs::SetString(PrefKeys::LANGUAGE, engine::Localization::CurrentLanguage());
    engine::PlayerPrefs::Save();
    MarkCurrentLanguage();
}

// Works without any popup field. With nothing saved, or the saved language already current, it
// leaves the localization untouched.
void PopupSetting::ApplySavedLanguage() {
    if (!engine::PlayerPrefs::HasKey(PrefKeys::LANGUAGE)) return;
    const std::string language = engine::PlayerPrefs::GetString(PrefKeys::LANGUAGE);
    if (language == engine::Localization::CurrentLanguage()) return;
    if (!engine::Localization::SetCurrentLanguage(language))
        engine::Log::Warning("Settings: the saved language '" + language + "' has no table; English is used");
}

// Relies on the names given by BuildLanguages: each row is named after its language and holds a
// child called Tick. With "en" current, the "en" row shows its tick and the other language rows
// hide theirs.
void PopupSetting::MarkCurrentLanguage() {
    if (!popupLanguageGO) return;
    const std::string& current = engine::Localization::CurrentLanguage();
    for (const std::string& language : engine::Localization::AvailableLanguages())
        if (engine::Transform* row = popupLanguageGO->transform()->Find(language))
            if (engine::Transform* tick = row->Find("Tick")) tick->gameObject()->SetActive(language == current);
}

namespace {

// One face of a switch: a pill with its word and a knob on the side it stands on.
engine::GameObject* SwitchFace(engine::Transform* parent, const std::string& name, bool on,
                               std::function<void()> onClick) {
    // The on and off faces sit at the same spot and mirror each other: on has the knob at 52 and
    // the word at -36, off has -52 and 36. The 70 wide knob thus ends at 87, inside the pill's
    // half width of 95.
    const Color face = on ? UIStyle::PRIMARY : Color(0.62f, 0.63f, 0.68f, 1);
    engine::Image* pill = UIFactory::CreateImage(parent, name, {250, 0}, {190, 86}, face, 43);
    pill->borderColor = UIStyle::Darker(face, 0.8f);
    pill->borderWidth = 4;
    auto* button = pill->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    engine::Image* knob =
        UIFactory::CreateImage(pill->transform(), "Knob", {on ? 52.0f : -52.0f, 0}, {70, 70}, UIStyle::TEXT_LIGHT, 35);
    knob->shadowColor = UIStyle::PANEL_SHADOW;
    // Keeps the knob from catching taps meant for the pill's button beneath it.
    knob->raycastTarget = false;
    Label(pill->transform(), "Word", on ? "switch_on" : "switch_off", 30, {on ? -36.0f : 36.0f, 0}, {90, 60},
          UIStyle::TEXT_LIGHT, true);
    return pill->gameObject();
}

// The object must carry a Button, as those from ActionRow do, because the component is used
// unchecked. The Ref turns a tap into nothing once the popup is gone.
template <class F>
void OnClick(engine::GameObject* go, PopupSetting* popup, F action) {
    engine::Ref<PopupSetting> self(popup);
    go->GetComponent<engine::Button>()->onClick.AddListener([self, action] {
        if (self) ((*self).*action)();
    });
}

// A settings row with a switch: its on face calls `off` and its off face calls `on`.
void SwitchRow(engine::Transform* parent, PopupSetting* popup, const std::string& name, float y,
               const std::string& icon, const std::string& term, engine::Ref<engine::GameObject>& onFace,
               engine::Ref<engine::GameObject>& offFace, void (PopupSetting::*on)(), void (PopupSetting::*off)()) {
    engine::GameObject* row = Row(parent, name, y, icon, term, "", UIStyle::SECONDARY);
    engine::Ref<PopupSetting> self(popup);
    // The handlers are crossed on purpose: the visible on face means the setting is on, so tapping
    // it must switch it off.
    onFace = SwitchFace(row->transform(), "On", true, [self, off] {
        if (self) ((*self).*off)();
    });
    offFace = SwitchFace(row->transform(), "Off", false, [self, on] {
        if (self) ((*self).*on)();
    });
    offFace->SetActive(false);
}

// A wide button row of the main panel.
engine::GameObject* ActionRow(engine::Transform* parent, const std::string& name, float y, const std::string& icon,
                              const std::string& term, Color face, const std::string& param = "") {
    // The button starts with empty text; its label is shifted right to clear the icon on the left,
    // and the formatter then supplies the text from the term and parameter.
    engine::Button* button = UIFactory::CreateButton(parent, name, "", {0, y}, {700, 120}, face);
    if (engine::Transform* label = button->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>()) {
            engine::RectTransform::Of(text->transform())->SetAnchoredPosition({40, 2});
            engine::RectTransform::Of(text->transform())->SetSizeDelta({540, 100});
            text->bestFit = true;
            LocalizeStringFormatter::Attach(text, term, param);
        }
    Glyph(button->transform(), icon, 54, {-290, 2}, UIStyle::TEXT_LIGHT);
    return button->gameObject();
}

void BuildMain(PopupSetting* popup, engine::Transform* panel) {
    engine::RectTransform* main = UIFactory::CreateRect(panel, "Main", {0, 0}, {900, 1120});
    popup->popupMainSettingGO = main->gameObject();
    engine::Transform* m = main->transform();
    SwitchRow(m, popup, "Music", 400, "music", "music", popup->musicOn, popup->musicOff, &PopupSetting::MusicOn,
              &PopupSetting::MusicOff);
    SwitchRow(m, popup, "Sound", 255, "sound", "sound", popup->soundOn, popup->soundOff, &PopupSetting::SoundOn,
              &PopupSetting::SoundOff);
    SwitchRow(m, popup, "Vibration", 110, "vibrate", "vibration", popup->vibrateOn, popup->vibrateOff,
              &PopupSetting::VibrateOn, &PopupSetting::VibrateOff);

    engine::GameObject* language = ActionRow(m, "Language", -45, "globe", "language", UIStyle::SECONDARY);
    OnClick(language, popup, &PopupSetting::OpenPopupLanguage);
    engine::GameObject* reward = ActionRow(m, "FanPageReward", -190, "users", "social_page_reward", UIStyle::HEADER,
                                           std::to_string(PopupSetting::FACEBOOK_REWARD));
    // The golden screw of the reward sits after its line.
    if (engine::Transform* label = reward->transform()->Find("Label"))
        engine::RectTransform::Of(label)->SetSizeDelta({470, 100});
    // The label, 470 wide around x 40, ends at 275, exactly where the 50 wide gear centred on 300
    // begins.
    Glyph(reward->transform(), "gear", 50, {300, 2}, UIStyle::ACCENT);
    OnClick(reward, popup, &PopupSetting::OpenFacebook);
    popup->fbGoldenScrewGO = reward;
    engine::GameObject* page = ActionRow(m, "FanPage", -190, "users", "social_page", UIStyle::HEADER);
    OnClick(page, popup, &PopupSetting::OpenFacebook);
    popup->fbGO = page;
    // Starts hidden because it lies on top of the reward row at the same height; OnEnable or the
    // first click in OpenFacebook shows it.
    page->SetActive(false);
    engine::GameObject* consent = ActionRow(m, "Consent", -335, "shield", "privacy_choices", UIStyle::PRIMARY);
    OnClick(consent, popup, &PopupSetting::OpenConsentForm);
    popup->consentForm = consent;
    // Stays hidden until OnEnable finds that consent applies.
    consent->SetActive(false);
}

void BuildLanguages(PopupSetting* popup, engine::Transform* panel) {
    engine::RectTransform* panelRect = UIFactory::CreateRect(panel, "Languages", {0, 0}, {900, 1120});
    popup->popupLanguageGO = panelRect->gameObject();
    engine::Transform* l = panelRect->transform();
    // Rows go down by 150 from 380, so five languages end at -220, clear of the Back row at -400.
    // A sixth at -370 would overlap it, as rows are 120 high.
    float y = 380;
    for (const std::string& language : engine::Localization::AvailableLanguages()) {
        // The language doubles as the row's name, which MarkCurrentLanguage searches for, and as
        // the ending of its text term.
        engine::GameObject* row = ActionRow(l, language, y, "globe", "language_" + language, UIStyle::SECONDARY);
        engine::Ref<PopupSetting> self(popup);
        row->GetComponent<engine::Button>()->onClick.AddListener([self, language] {
            if (self) self->ChangeLanguage(language);
        });
        // The glyph is renamed because MarkCurrentLanguage finds it by this name.
        Glyph(row->transform(), "check", 54, {290, 2}, UIStyle::TEXT_LIGHT)->gameObject()->name = "Tick";
        y -= 150;
    }
    engine::GameObject* back = ActionRow(l, "Back", -400, "left", "back", UIStyle::PRIMARY);
    OnClick(back, popup, &PopupSetting::CloseLanguage);
    panelRect->gameObject()->SetActive(false);
}

}  // namespace

// The page id is read once here and kept, so a later change of the setting does not reach this
// popup. Both panels are built under the frame's panel, with the language panel left hidden.
PopupSetting* PopupSetting::Create(engine::Transform* parent) {
    auto* popup = Build<PopupSetting>(parent, "PopupSetting", "settings", "settings_body", "settings");
    popup->facebookPageId = PageIdSetting();
    engine::Transform* panel = popup->panel.get();
    // The settings rows take the room of the frame's picture and line.
    for (const char* part : {"Badge", "Body"})
        if (engine::Transform* t = panel->Find(part)) t->gameObject()->SetActive(false);
    BuildMain(popup, panel);
    BuildLanguages(popup, panel);
    return popup;
}
