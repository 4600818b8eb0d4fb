#pragma once

#include "engine/ui/NonDrawingGraphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A transparent rect filling its parent that swallows every tap while active (input blocked during
// animations and ad requests). Put it last among its siblings, on a canvas above what it blocks.
class InputBlocker : public NonDrawingGraphic, public IPointerClickHandler, public IPointerDownHandler {
public:
    // Runs for a tap on the blocker (a tap outside a popup, say).
    UIEvent<> onTap;
    // A blocker object under `parent` (usually a canvas), inactive unless `blocking`.
    static InputBlocker* Create(Transform* parent, bool blocking = false);
    void SetBlocking(bool blocking);
    bool isBlocking() const;

    void Awake() override;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData& eventData) override;
    std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine
