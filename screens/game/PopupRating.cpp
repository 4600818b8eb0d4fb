#include "screens/game/PopupRating.h"

void PopupRating::Close() {
    GameLeastPopup::Close();
    ReleaseBoard();
}

PopupRating* PopupRating::Create(engine::Transform* parent) {
    return Build<PopupRating>(parent, "PopupRating", "rate_us", "review_prompt", "star", "ok");
}
