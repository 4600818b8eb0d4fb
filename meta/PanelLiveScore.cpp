/*
 * Shows the standings of the running event on the home screen. Create builds a hidden panel with
 * five cells, and Start copies the change records of the race or the tournament, sorts them and
 * hands one to each cell. The cells look up the rest themselves, so they must be told which event
 * it is before they are filled.
 */
#include "meta/PanelLiveScore.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "meta/PlayerLiveScore.h"
#include "services/LiveEventClock.h"

using engine::Color;
using engine::UIFactory;

namespace {

// The list is taken by value, so sorting leaves the save record's order alone. Ties keep their
// order: levels 12, 15, 12 become 15, first 12, second 12.
std::vector<PlayerRecord> Standings(std::vector<PlayerRecord> list) {
    std::stable_sort(list.begin(), list.end(), [](const PlayerRecord& a, const PlayerRecord& b) {
        return a.playerLevelCurrent > b.playerLevelCurrent;
    });
    return list;
}

}  // namespace

void PanelLiveScore::Start() {
    const DataManager::Data* data = DataManager::Record();
    if (!data || !cgPanel) return;
    if (!data->isStartRace && !data->isStartTour) {
        cgPanel->alpha = 0;
        return;
    }
    playerRecords.clear();
    bool isRace = true;
    if (data->isStartRace && LiveEventClock::RemainRace(*data) > 0 && !data->isFinishRace) {
        cgPanel->alpha = 1;
        playerRecords = Standings(data->playerRaceDataChanges);
    }
    // This block comes second so that the tournament wins when both events run. The flag must
    // change with the records, since each cell picks its roster and level span by it.
    if (data->isStartTour && LiveEventClock::RemainTour(*data) > 0 && !data->isFinishTour) {
        cgPanel->alpha = 1;
        playerRecords = Standings(data->playerDataChanges);
        isRace = false;
    }
    // Stops at the shorter list: with three records the last two cells keep their initial look.
    for (size_t i = 0; i < playerLiveScores.size() && i < playerRecords.size(); ++i)
        if (playerLiveScores[i]) {
            // Set before Init, which reads it.
            playerLiveScores[i]->isRace = isRace;
            playerLiveScores[i]->Init(playerRecords[i]);
        }
}

PanelLiveScore* PanelLiveScore::Create(engine::Transform* parent) {
    engine::Image* panel =
        UIFactory::CreateImage(parent, "PanelLiveScore", {0, -170}, {680, 210}, Color(0.12f, 0.15f, 0.29f, 0.85f), 36);
    panel->shadowColor = engine::UIStyle::PANEL_SHADOW;
    panel->raycastTarget = false;
    auto* live = panel->gameObject()->AddComponent<PanelLiveScore>();
    live->cgPanel = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    live->cgPanel->alpha = 0;
    live->cgPanel->blocksRaycasts = false;
    // The centres are -264, -132, 0, 132 and 264; cells 124 wide leave gaps of 8.
    for (int i = 0; i < 5; ++i)
        live->playerLiveScores.push_back(PlayerLiveScore::Create(panel->transform(), i, {-264.0f + 132.0f * i, 0}));
    return live;
}
