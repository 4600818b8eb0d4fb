#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

// A pager: a strip of pages moved one page at a time by the arrow buttons or a swipe across its object,
// with one dot per page (the current page's open) and arrows that cannot go past the first or last page.
class SwipeController : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    int maxPage = 1;
    int currentPage = 1;  // 1-based
    engine::Vector3 targetPos;
    engine::Vector3 pageStep{-400, 0, 0};
    engine::Ref<engine::RectTransform> levelPagesRect;
    float tweenTime = 0.3f;
    engine::Ease tweenType = engine::Ease::OutCubic;
    float dragThreshold = 0;  // screen pixels
    std::vector<engine::Ref<engine::Image>> dotImages;
    std::string dotClose = "circle";
    std::string dotOpen = "circle";
    engine::Ref<engine::Button> prevBtn;
    engine::Ref<engine::Button> nextBtn;
    // The look of the two dot states when the sprites alone do not tell them apart.
    engine::Color dotCloseColor{1, 1, 1, 0.45f};
    engine::Color dotOpenColor{1, 1, 1, 1};

    void Awake() override;
    void ResetSwipe();
    void Next();
    void Prev();
    void MovePage();
    void UpdateDot();
    void UpdateArrowButton();
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};
