/*
 * Collects a star rating and, for a high one, runs the platform's review flow. A tapped star is
 * stored and painted and reveals the rate button; rating then starts the review routine if the
 * score is high enough, and closes the popup either way. Closing marks the player as asked, hides
 * the popup and lets the board go unless another popup holds it. The routine runs on the form
 * where there is one, so it carries on after the popup is hidden.
 */
#include "screens/game/PopupRating.h"

#include <memory>
#include <string>

#include "board/GamePlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "platform/IReviewPrompt.h"
#include "platform/PlatformServices.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"

using engine::UIFactory;
using engine::UIStyle;

namespace {

// Lets the board go and plays the count-down, unless another popup still holds the board.
void ReleaseBoard() {
    FormGame* form = FormGame::Current();
    if (form && form->AnyLevelPopupOpen()) return;
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
    if (form) {
        form->isBlockPlay = false;
        form->ResumeGame();
    }
}

}  // namespace

void PopupRating::OnEnable() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
    reviewManager = &platform::PlatformServices::ReviewPrompt();
}

// Can be called again to change the choice; the last star tapped is the one Rate reads.
void PopupRating::RateStar(int star) {
    currentStar = star;
    SetupStar(star);
    if (rateBtn) rateBtn->SetActive(true);
}

// Every star is first set back to the off look, then the first `star` ones are lit. Going from 5
// down to 2 thus clears stars 3 to 5 and leaves indices 0 and 1 lit. The size check keeps a larger
// rating inside the list.
void PopupRating::SetupStar(int star) {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    for (auto& image : allStarImgs)
        if (image) {
            image->SetSprite(offStar.sprite);
            image->color = offStar.color;
        }
    for (int i = 0; i < star && i < static_cast<int>(allStarImgs.size()); ++i)
        if (auto& image = allStarImgs[static_cast<size_t>(i)]) {
            image->SetSprite(onStar.sprite);
            image->color = onStar.color;
        }
}

// Ratings of 4 and 5 reach the review flow; 3 or less only closes the popup. The routine is
// started before Close because Close deactivates the object that would run it when there is no
// form.
void PopupRating::Rate() {
    if (currentStar > 3) {
        if (DataManager::Data* data = DataManager::Record()) data->isRate = true;
        // The review flow outlives the popup's object, which Close hides at once.
        if (FormGame* form = FormGame::Current())
            form->StartCoroutine(RequestReviews());
        else
            StartCoroutine(RequestReviews());
    }
    Close();
}

// Dismissing the popup without a rating also sets isRate, so it counts as an answer. The popup is
// hidden before the board is released.
void PopupRating::Close() {
    if (DataManager::Data* data = DataManager::Record()) data->isRate = true;
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (popupGO) popupGO->SetActive(false);
    ReleaseBoard();
}

// Two steps, each started by a call and then awaited through a flag its callback sets: first
// permission for the flow, then the flow itself. A refusal is logged and ends the routine before
// playReviewInfor is set.
engine::Routine PopupRating::RequestReviews() {
    co_await engine::NextFrame();
    platform::IReviewPrompt* review = reviewManager ? reviewManager : &platform::PlatformServices::ReviewPrompt();
    // Answers land in shared state: the routine may end (scene change) before they arrive.
    struct Answer {
        bool done = false;
        bool granted = false;
        std::string error;
    };
    auto request = std::make_shared<Answer>();
    review->RequestReviewFlow([request](bool granted, const std::string& error) {
        request->done = true;
        request->granted = granted;
        request->error = error;
    });
    const Answer* answer = request.get();  // the frame keeps it alive while it waits
    co_await engine::WaitUntil([answer] { return answer->done; });
    if (!request->granted) {
        engine::Log::Warning("Error rate request: " + request->error);
        co_return;
    }
    playReviewInfor = true;
    // Shared for the same reason as the answer above: the callback holds its own reference, so a
    // late call still writes to live memory.
    auto launched = std::make_shared<bool>(false);
    review->LaunchReviewFlow([launched] { *launched = true; });
    const bool* finished = launched.get();
    co_await engine::WaitUntil([finished] { return *finished; });
    playReviewInfor = false;
}

PopupRating* PopupRating::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupRating", {880, 860}, "rate_us");
    auto* popup = frame.root->AddComponent<PopupRating>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    engine::Ref<PopupRating> self(popup);

    GameUI::Icon(panel, "Heart", "heart", {0, 210}, 150, UIStyle::DANGER);
    GameUI::Label(panel, "Body", "review_prompt", UIStyle::BODY_SIZE, {0, 50}, {760, 120}, UIStyle::TEXT_DARK, false);
    for (int i = 0; i < 5; ++i) {
        // Centres the five stars on the panel: x runs -300, -150, 0, 150, 300.
        const float x = (i - 2) * 150.0f;
        engine::Image* star = UIFactory::CreateImage(panel, "Star" + std::to_string(i + 1), {x, -110}, {130, 130});
        star->SetSprite(popup->offStar.sprite);
        star->color = popup->offStar.color;
        auto* button = star->gameObject()->AddComponent<engine::Button>();
        // Copied per star and 1-based, so each button keeps its own rating from 1 to 5 after the
        // loop ends.
        const int rating = i + 1;
        GameUI::OnClick(button, [self, rating] {
            if (self) self->RateStar(rating);
        });
        popup->allStarImgs.push_back(star);
    }
    engine::Button* rate = GameUI::Button(panel, "Rate", "rate", {0, -300}, {480, 140}, UIStyle::PRIMARY, "rate");
    GameUI::OnClick(rate, self, &PopupRating::Rate);
    popup->rateBtn = rate->gameObject();
    // Hidden until RateStar shows it, so a rating cannot be sent before a star is chosen.
    rate->gameObject()->SetActive(false);
    engine::Button* close = UIFactory::CreateIconButton(panel, "Close", "close", {390, 400}, 110, UIStyle::DANGER);
    GameUI::OnClick(close, self, &PopupRating::Close);
    frame.root->SetActive(false);
    return popup;
}
