/*
 * Shows the time left on the home button, read once on enable and then counted down locally each
 * second.
 */
#include "meta/ButtonEndlessTreasure.h"

#include <algorithm>

#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"

namespace {

std::string TwoDigits(int v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

}  // namespace

// 273600 seconds give "3d4h", dropping minutes and seconds, and 3725 give "01:02:05".
std::string ButtonEndlessTreasure::ConvertTimeToString(int value) {
    value = std::max(0, value);
    const int days = value / 86400;
    if (days >= 1) return std::to_string(days) + "d" + std::to_string((value - days * 86400) / 3600) + "h";
    const int hours = value / 3600;
    const int minutes = (value - hours * 3600) / 60;
    const int seconds = (value - hours * 3600) % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void ButtonEndlessTreasure::OnEnable() {
    // Without a game manager the countdown starts at zero.
    GameManager* game = GameManager::Peek();
    StartCoroutine(CountDown(game ? game->RemainTimeEndlessTreasureInSeconds() : 0));
}

// The loop has no end of its own. Once remain falls below zero, the clamp in ConvertTimeToString
// keeps the text at "00:00:00".
engine::Routine ButtonEndlessTreasure::CountDown(int remain) {
    while (true) {
        if (txtTimeCD) txtTimeCD->SetText(ConvertTimeToString(remain));
        co_await engine::WaitForSeconds(1);
        --remain;
    }
}
