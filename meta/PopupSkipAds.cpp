#include "meta/PopupSkipAds.h"

#include "engine/tween/Tween.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"

void PopupSkipAds::Close() {
    GameLeastPopup::Close();
    FormGame* form = FormGame::Current();
    if (form && form->isHammerBooster) {
        form->isHammerBooster = false;
        if (form->popupBooster) form->popupBooster->UseHammer();
        return;
    }
    if (form) engine::Tween::DelayedCall(form, 0.2f, [] { ReleaseBoard(); });
}

PopupSkipAds* PopupSkipAds::Create(engine::Transform* parent) {
    return Build<PopupSkipAds>(parent, "PopupSkipAds", "skip_ads", "skip_ads_desc", "no_ads", "close");
}
