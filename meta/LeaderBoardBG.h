#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class RectTransform;
class Routine;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine
class LeaderBoardBgItem;
class LocalizeStringFormatter;
class UserRank_Formatter;

// The leaderboard screen: the top countries of the save record's ranking as cards under a banner with
// the player count. Fills itself when it starts, then once more (and writes the leaderboard cache) as
// soon as this launch's fetch has arrived.
class LeaderBoardBG : public engine::Component {
public:
    static inline engine::Ref<LeaderBoardBG> Instance;
    // Cards are spread over time, one per short step.
    static constexpr float CARD_DELAY = 0.05f;

    engine::Ref<engine::Transform> transContainer;
    engine::Ref<engine::Text> txtTextBanner;
    engine::Ref<LocalizeStringFormatter> bannerLocalize;
    engine::Ref<engine::Text> txtMyRank;
    engine::Ref<UserRank_Formatter> myRankLocalize;
    engine::Ref<engine::ScrollRect> myScrollRect;
    engine::Ref<engine::RectTransform> contentPanel;
    engine::Ref<engine::RectTransform> target;
    int numOfBoard = 10;
    std::vector<engine::Ref<LeaderBoardBgItem>> listBoardCell;
    float deltaUp = -111;
    engine::Ref<engine::Button> btScrollToTop, btScrollToME;

    void Start() override;
    void ScroolToTop();
    void ScrollToPlayerBoard();
    void SetFloat(float value);
    void OnScroll(engine::Vector2) {}
    // Whether the first fill is still adding cards (the reload waits for it, so each place gets one card).
    bool Filling() const { return filling_; }

private:
    engine::Routine FirstFill();
    engine::Routine ReloadWatch();
    engine::Routine Reload();
    // Refreshes the rank line and the banner, then fills the cards one short step apart.
    engine::Routine FillCards();
    void SetBanner();
    bool filling_ = true;
};
