#include "challenge/PopupDailyChallenge.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using namespace HomeLeastPopupKit;

void PopupDailyChallenge::Close() {
    HomeLeastPopup::Close();
    if (FormHome* home = Home()) home->CheckDailyChallengeNoti();
}

PopupDailyChallenge* PopupDailyChallenge::Create(engine::Transform* parent) {
    auto* popup = Build<PopupDailyChallenge>(parent, "PopupDailyChallenge", "daily_challenge_title",
                                             "daily_challenge_body", "calendar");
    engine::GameObject* play = popup->AddActionButton("Play", "play", -380);
    play->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}
