#pragma once

#include <string>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The home screen's settings: music, sound and vibration switches, the ad-consent form where consent
// applies, a language panel, and the game's social page (10 golden screws the first time).
class PopupSetting : public HomeLeastPopup {
public:
    static constexpr int FACEBOOK_REWARD = 10;
    static constexpr float FAN_PAGE_DELAY = 2.0f;
    // Settings: the page id, the app link and the web address ({0} is the id in both).
    static constexpr const char* SETTING_PAGE_ID = "social_page.id";
    static constexpr const char* SETTING_APP_LINK = "social_page.app_link";
    static constexpr const char* SETTING_WEB_URL = "social_page.web_url";

    engine::Ref<engine::GameObject> musicOn, musicOff;
    engine::Ref<engine::GameObject> soundOn, soundOff;
    engine::Ref<engine::GameObject> vibrateOn, vibrateOff;
    engine::Ref<engine::GameObject> consentForm;
    engine::Ref<engine::GameObject> popupMainSettingGO;
    engine::Ref<engine::GameObject> popupLanguageGO;
    engine::Ref<engine::GameObject> fbGoldenScrewGO;
    engine::Ref<engine::GameObject> fbGO;

    void OnEnable() override;
    void Start() override;
    void Close() override;
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void VibrateOn();
    void VibrateOff();
    void OpenConsentForm();
    void OpenPopupLanguage();
    void CloseLanguage();
    void OpenFacebook();
    void OpenFanPage();

    // Switches every text to that language (a code with a term table) and keeps the choice for the next runs.
    void ChangeLanguage(const std::string& language);
    // The language chosen in an earlier run, when there is one.
    static void ApplySavedLanguage();

    static PopupSetting* Create(engine::Transform* parent);

private:
    // The id as set up: digits, letters, dots, dashes and underscores only (it goes into a link).
    std::string facebookPageId;

    void MarkCurrentLanguage();
};
