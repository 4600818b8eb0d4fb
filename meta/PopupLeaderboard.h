#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class LeaderBoardBG;
class LeaderBoardItem;
struct CountryRecord;

// The country leaderboard popup: its first page is the leaderboard screen (the top countries as cards);
// a card opens the second page, every country of this launch's ranking as plain rows with the player's
// country repeated in a fixed card.
class PopupLeaderboard : public HomeLeastPopup {
public:
    engine::Ref<engine::Transform> leaderboard;  // parent of the rows
    engine::Ref<LeaderBoardItem> playerLeaderCard;
    engine::Ref<LeaderBoardBG> leaderBoardBG;
    engine::Ref<engine::GameObject> topPage;
    engine::Ref<engine::GameObject> allPage;

    void OnEnable() override;
    // Fills the full list once this launch's ranking has arrived, and shows it.
    void Init();
    void SetupPlayerLeaderCard(int _index, const CountryRecord& data);
    void ShowTopPage();
    void Close() override;
    bool Filled() const { return filled_; }
    static PopupLeaderboard* Create(engine::Transform* parent);

private:
    bool filled_ = false;
};
