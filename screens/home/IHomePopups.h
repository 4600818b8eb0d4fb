#pragma once

#include <string>
#include <vector>

class FormHome;
enum class VipType;

// The home screen's popups that the layers above own: the offers, skins, spin, leaderboard and live
// events of meta/ and the challenge calendar of challenge/. FormHome keeps them in its popup fields and
// asks for them through this seam, which app/ plugs into Seam<IHomePopups>; without it the home screen
// has none of them.
class IHomePopups {
public:
    // The popups FormHome shows and hides as they are.
    enum class Kind {
        Daily,
        LimitedOffer,
        StarterPack,
        TriggerPack,
        Skin,
        SkinTarget,
        DailySkin,
        Leaderboard,
        ShopBG,
        RemoveAds,
        SaleVip,
        DailyChallenge,
        SpinRewards,
        TournamentRegist,
        RaceRegist,
        EndlessTreasure,
    };

    virtual ~IHomePopups() = default;

    // Builds them under home.popupContainer and fills the popup fields of `home`.
    virtual void Build(FormHome& home) = 0;
    // With the show animation, or hidden without a sound; nothing when that popup is missing.
    virtual void Show(FormHome& home, Kind kind) = 0;
    virtual void Hide(FormHome& home, Kind kind) = 0;

    // The daily reward checks the automatic popups again when it closes.
    virtual void SetDailyCheckAfterClose(FormHome& home) = 0;
    // The trigger pack shows only the panel of that pass.
    virtual void SetupTriggerPack(FormHome& home, VipType vipType) = 0;
    virtual void SetupScrewSkinTab(FormHome& home) = 0;
    // Some screw-skin card can be unlocked now (status 1).
    virtual bool HasUnlockableSkin(FormHome& home) = 0;
    virtual void SetupSkinTarget(FormHome& home, int screwID, int levelTarget, const std::string& targetText) = 0;
    virtual void SetupDailySkin(FormHome& home, int screwID) = 0;
    virtual void InitLeaderboard(FormHome& home) = 0;
    // The challenge month's milestone win counts; empty without a calendar.
    virtual std::vector<int> DailyChallengeTargets(FormHome& home) = 0;
    // The wheel with its free spin, or the wheel of the bought spin.
    virtual void ShowSpin(FormHome& home, bool bought) = 0;

    // The running event's popup: its live instance, else the home screen's template.
    virtual void ShowTournament(FormHome& home) = 0;
    virtual void ShowRace(FormHome& home) = 0;
    // Shows or hides the registration panel's join part.
    virtual void SetJoinTournament(FormHome& home, bool open) = 0;
    virtual void SetJoinRace(FormHome& home, bool open) = 0;
    // Closes and destroys the live event popup, when there is one.
    virtual void EndTournament() = 0;
    virtual void EndRace() = 0;
};
