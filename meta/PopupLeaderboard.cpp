#include "meta/PopupLeaderboard.h"

void PopupLeaderboard::Init() {}

PopupLeaderboard* PopupLeaderboard::Create(engine::Transform* parent) {
    return Build<PopupLeaderboard>(parent, "PopupLeaderboard", "leaderboard_title", "leaderboard_body", "trophy");
}
