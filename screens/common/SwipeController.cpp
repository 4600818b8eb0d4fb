/*
 * Pages a strip by tweening it to targetPos, which moves by pageStep together with currentPage.
 * Arrows and swipes meet in Next and Prev; these change the pair and call MovePage, which also
 * redraws dots and arrows.
 */
#include "screens/common/SwipeController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/common/UIFeedback.h"

void SwipeController::Awake() { ResetSwipe(); }

void SwipeController::ResetSwipe() {
    currentPage = 1;
    targetPos = {-400, 0, 0};
    // A fifth of the screen: 216 pixels at a width of 1080. It is taken only here, so a later
    // width change needs another reset.
    dragThreshold = 0.2f * static_cast<float>(engine::Renderer::screenWidth());
    UpdateDot();
    UpdateArrowButton();
}

void SwipeController::UpdateDot() {
    // Mended: a pager with fewer dots than pages shows the dots it has instead of reading past them.
    if (static_cast<int>(dotImages.size()) < maxPage)
        engine::Log::Warning("Pager: " + std::to_string(dotImages.size()) + " dots for " + std::to_string(maxPage) +
                             " pages");
    // Closing all dots first means the one opened before needs no remembering.
    for (auto& dot : dotImages) {
        if (!dot) continue;
        dot->SetSprite(dotClose);
        dot->SetNativeSize();
        dot->color = dotCloseColor;
    }
    const int open = currentPage - 1;
    if (open < 0 || open >= static_cast<int>(dotImages.size()) || !dotImages[static_cast<size_t>(open)]) return;
    engine::Image* dot = dotImages[static_cast<size_t>(open)].get();
    dot->SetSprite(dotOpen);
    dot->SetNativeSize();
    dot->color = dotOpenColor;
}

void SwipeController::UpdateArrowButton() {
    if (prevBtn) prevBtn->interactable = currentPage > 1;
    if (nextBtn) nextBtn->interactable = currentPage < maxPage;
}

void SwipeController::Next() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (currentPage >= maxPage) return;
    ++currentPage;
    // Added to the target, not to the strip's present place, so quick taps mid-tween still land on
    // whole pages: with the default step page 3 is at -400 - 2 * 400 = -1200.
    targetPos += pageStep;
    MovePage();
}

void SwipeController::Prev() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (currentPage <= 1) return;
    --currentPage;
    targetPos -= pageStep;
    MovePage();
}

void SwipeController::MovePage() {
    if (levelPagesRect) engine::Tween::LocalMove(levelPagesRect->transform(), targetPos, tweenTime).SetEase(tweenType);
    UpdateDot();
    UpdateArrowButton();
}

void SwipeController::OnDrag(engine::PointerEventData&) {}

// Compares release with press, horizontally only. A swipe to the right goes back a page; one at or
// under the threshold tweens to the unchanged target.
void SwipeController::OnEndDrag(engine::PointerEventData& eventData) {
    const float dx = eventData.position.x - eventData.pressPosition.x;
    if (std::fabs(dx) > dragThreshold) {
        if (dx > 0)
            Prev();
        else
            Next();
        return;
    }
    MovePage();
}
