/*
 * Holds the game's tuning values and content tables, and applies them to the player's save. Values
 * come in layers: the constructor sets working ones, then Awake lays the data files over them, so
 * a tuning or baseplate file that cannot be read leaves the earlier values standing. The Setup
 * methods then bring the save record into line with those tables and do nothing while DataManager
 * has no record. Skipping ads is a small state machine of its own: SetupSkipAds loads the end
 * times, and a coroutine counts down to them and brings the banner back.
 */
#include "foundation/GameConfig.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/render/Material.h"
#include "engine/render/Sprites.h"
#include "engine/routine/Routine.h"
#include "foundation/BuildFlavour.h"
#include "foundation/DataFiles.h"
#include "foundation/DataManager.h"
#include "foundation/EngineValueJson.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/IAdsManager.h"
#include "foundation/LevelRemoteConfigModel.h"
#include "foundation/OleDate.h"
#include "foundation/Seam.h"

// The tuning values a scene would set, read from the data file by name.
#define GAME_CONFIG_TUNING_FIELDS                                                                                   \
    allPlayTimeStage2, currentBg, currentBgPattern, isAllowRating, isRealRating, tourTimeLong, tourStageLevels,     \
        tourRewards, canTournament, percentFakeData, raceTimeLong, raceStageLevels, raceRewards, canRace,          \
        raceLevelToWin, lvUnlockEventRace, lvUnlockEventTour, openDailyRewardLevel, dailyChallengeTime,            \
        dailyPlayDate, dailyChallengeOpenLevel, shareTexture, rewardVip3, rewardVip7, rewardVip30,                 \
        triggerPopCapping, isBracketEvent, eventBracketCount, shareCapping, allExtraLevelPairs,                    \
        isAllowLimitedOffer, triggerPopLimitedOfferCapping, timeRefill, slotMax, delayTimeNoti, messNoti,          \
        currentVersion, spinTarget, cappingInter, cappingInterAfterAds, allVip3, allVip7, allVip30,                \
        LeaderBoardLvLog, skipAdsRewardCountShortCapping, skipAdsRewardCountLongCapping,                           \
        skipAdsShowAfterBuyCappingTime, skipAdsTimeCapping, skipAdsRewardCapping, levelStartEndlessTreasure,       \
        sumCountEventLevels, sumEventPushLevels, countLevelTemp, timeBreakPeriod, allowAdsLoseTime,                \
        silverExchangeAmount, silverExchangeGoldAmount, ticketExchangeAmount, ticketExchangeGoldAmount, canThres,  \
        numOfThres, allThres, bigLevelCondition

namespace {

using Json = engine::json_detail::Json;

// A material as the data files name it.
struct MaterialData {
    // These defaults are also what a baseplate without a material of its own receives in
    // ReadBaseplatesFile.
    std::string name = "Default";
    engine::Color color = engine::Color::white();
};
JSON_RECORD(MaterialData, name, color)

struct BaseplateTable {
    // The two lists run in parallel: material i belongs to baseplate i, so they must keep the same
    // length and order.
    std::vector<std::string> allBaseplateSprs;
    std::vector<MaterialData> allBaseplateMats;
};
JSON_RECORD(BaseplateTable, allBaseplateSprs, allBaseplateMats)

BaseplateTable BuiltInBaseplates() {
    BaseplateTable table;
    for (auto [name, color] : {std::pair{"Baseplate Oak", engine::Color(0.86f, 0.68f, 0.47f)},
                               std::pair{"Baseplate Walnut", engine::Color(0.6f, 0.43f, 0.3f)},
                               std::pair{"Baseplate Birch", engine::Color(0.95f, 0.88f, 0.74f)}}) {
        // All three share one sprite and differ by material alone.
        table.allBaseplateSprs.push_back("wood");
        table.allBaseplateMats.push_back({name, color});
    }
    return table;
}

// The game clock when a GameManager runs, else the device clock.
engine::DateTime GameClockNow() {
    GameManager* game = GameManager::Get();
    return game ? game->GetTimeLocal() : engine::Clock::Device().Now();
}

// Division drops the fraction, so 1500 ms left counts as 1 and 999 ms as 0. A result of zero or
// less means that no whole second remains.
long long WholeSecondsUntil(const engine::DateTime& end, const engine::DateTime& now) {
    return (end.ms - now.ms) / 1000;
}

template <class T>
void PadList(std::vector<bool>& list, const std::vector<T>& table) {
    // Lists only grow. New table rows start locked, and a save with more flags than the table has
    // rows keeps the surplus, so a flag list may be longer than its table.
    if (list.size() < table.size()) list.resize(table.size(), false);
}

// A stored index that no longer names a table row (a shorter table, a damaged save) falls back to 0.
void CheckStoredIndex(int& index, std::size_t tableSize, const char* field) {
    if (index >= 0 && static_cast<std::size_t>(index) < tableSize) return;
    engine::Log::Warning(std::string("Game Config: save field ") + field + " = " + std::to_string(index) +
                         " names no entry of a table of " + std::to_string(tableSize) + "; using 0");
    // With an empty table 0 names no row either, so a reader still has to allow for that;
    // GetScrewData does so for screw skins.
    index = 0;
}

}  // namespace

GameConfig::GameConfig() {
    isDontDestroy = true;
    // What the scene sets when the data files cannot be read: working values for every feature.
    tourTimeLong = 120;
    tourStageLevels = {3, 5, 7};
    tourRewards = {{RewardType::TICKET, 5}};
    raceTimeLong = 1440;
    raceStageLevels = {5};
    raceRewards = {{RewardType::TICKET, 10}};
    canRace = true;
    raceLevelToWin = 5;
    currentBg = "square";
    currentBgPattern = "wood";
    shareTexture = "icon/share";
    rewardVip3 = {{RewardType::TICKET, 3}};
    rewardVip7 = {{RewardType::TICKET, 5}, {RewardType::SILVER_TICKET, 1}};
    rewardVip30 = {{RewardType::TICKET, 10}, {RewardType::SILVER_TICKET, 2}, {RewardType::GOLDEN_SCREW, 1}};
    // The tuning file reads rewardVip3 and allVip3 as separate fields, and likewise the other two
    // pairs. A file that changes one must change the other if they are to stay equal.
    allVip3 = rewardVip3;
    allVip7 = rewardVip7;
    allVip30 = rewardVip30;
    bracketEventMat = engine::Material::Create("Bracket Event", engine::Color(1.0f, 0.82f, 0.3f));
    eventBracketCount = 5;
    allExtraLevelPairs = {{1, 0}, {5, 4}, {10, 9}};
    isAllowLimitedOffer = true;
    timeRefill = 300;
    slotMax = 3;
    messNoti = {"Your screws are waiting! Come back and clear a new board.",
                "A fresh puzzle is ready. Can you unscrew it?",
                "Your daily challenge is waiting. Keep your streak going!"};
    currentVersion = 1;
    skipAdsTimeCapping = true;
    skipAdsRewardCapping = true;
    sumCountEventLevels = {5, 10, 15, 20, 25};
    sumEventPushLevels = {5, 10, 15, 20, 25};
    countLevelTemp = 100;
    timeBreakPeriod = 30;
    silverExchangeAmount = 1;
    silverExchangeGoldAmount = 10;
    ticketExchangeAmount = 5;
    ticketExchangeGoldAmount = 10;
    numOfThres = 7;
    allThres = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f};
    // Values that remote configuration normally brings.
    isAllowRating = true;
    canTournament = true;
    percentFakeData = 30;
    lvUnlockEventRace = 8;
    lvUnlockEventTour = 10;
    dailyChallengeTime = 180;
    shareCapping = 3;
    delayTimeNoti = 360;
    cappingInter = 60;
    cappingInterAfterAds = 30;
    LeaderBoardLvLog = 5;
    skipAdsRewardCountShortCapping = 3;
    skipAdsRewardCountLongCapping = 5;
    skipAdsShowAfterBuyCappingTime = 24;
    levelStartEndlessTreasure = 15;
    canThres = true;
    bigLevelCondition = 20;

    // The tables are filled here as well, so the object is usable before Awake. The two level
    // stage tables have no built-in content and get theirs in LoadSceneValues.
    screwDataScript = ScrewSkinScriptable::BuiltIn();
    screwTypeData = ScrewTypeScriptable::BuiltIn();
    bgDataScript = BgSkinScriptable::BuiltIn();
    dataEndlessTreasures = EndlessTreasureDataScriptable::BuiltIn();
    dataRewardSprite = RewardsSpriteDataScriptable::BuiltIn();
    const BaseplateTable baseplates = BuiltInBaseplates();
    allBaseplateSprs = baseplates.allBaseplateSprs;
    for (const auto& m : baseplates.allBaseplateMats) allBaseplateMats.push_back(engine::Material::Create(m.name, m.color));
}

GameConfig::~GameConfig() = default;

void GameConfig::Awake() {
    // Runs before the base Awake, so that whatever the base does with this object finds the file
    // values already in place.
    LoadSceneValues();
    SingletonComponent<GameConfig>::Awake();
}

void GameConfig::LoadSceneValues() {
    screwDataScript = ScrewSkinScriptable::Load();
    screwTypeData = ScrewTypeScriptable::Load();
    levelStage1 = LevelStageData::Load(LevelStageData::STEP1_FILE);
    levelStage2 = LevelStageData::Load(LevelStageData::STEP2_FILE);
    bgDataScript = BgSkinScriptable::Load();
    dataEndlessTreasures = EndlessTreasureDataScriptable::Load();
    dataRewardSprite = RewardsSpriteDataScriptable::Load();
    ReadBaseplatesFile();
    ReadTuningFile();
    ReadDevelopmentSwitches();
}

void GameConfig::ReadTuningFile() {
    auto text = DataFiles::ReadText(FILE);
    if (!text) return;
    Json j;
    // The root must be an object because each value is looked up by its name.
    if (!engine::json_detail::ParseText(*text, j) || !j.is_object()) {
        engine::Log::Error(std::string("Data Error: assets/") + FILE + " is malformed; built-in values kept");
        return;
    }
    std::vector<std::string> badFields;
    {
        // The inner block ends this scope before ReportBadFields takes the list. Bad fields are
        // collected instead of stopping the read, so the fields after one are still processed.
        engine::json_detail::ReadScope scope(&badFields);
// #field makes the member's name the JSON key, so renaming a member also renames its key in the
// data file. A new tuning member has to be added to GAME_CONFIG_TUNING_FIELDS to be read here.
#define GAME_CONFIG_READ_FIELD(field) engine::json_detail::ReadField(j, #field, field);
        PLANKORA_JSON_FOR_EACH(GAME_CONFIG_READ_FIELD, GAME_CONFIG_TUNING_FIELDS)
#undef GAME_CONFIG_READ_FIELD
        MaterialData bracket{"Bracket Event", bracketEventMat ? bracketEventMat->color : engine::Color::white()};
        // The member holds a created material, so the file's entry is read as a name and a colour
        // and the material is built anew from them. The starting colour is the current material's,
        // or white if there is none.
        engine::json_detail::ReadField(j, "bracketEventMat", bracket);
        bracketEventMat = engine::Material::Create(bracket.name, bracket.color);
    }
    DataFiles::ReportBadFields(FILE, badFields);
}

void GameConfig::ReadBaseplatesFile() {
    BaseplateTable table;
    if (!DataFiles::Load(BASEPLATES_FILE, table)) return;
    if (table.allBaseplateSprs.empty()) {
        engine::Log::Error(std::string("Data Error: assets/") + BASEPLATES_FILE + " lists no baseplate; built-in ones kept");
        return;
    }
    if (table.allBaseplateMats.size() != table.allBaseplateSprs.size())
        engine::Log::Warning(std::string("Data: assets/") + BASEPLATES_FILE +
                             ": one material per baseplate expected; missing ones are plain");
    // Brings both lists to one length before they are stored. Five sprites with three materials
    // get two default ones at the end; surplus materials are cut off.
    table.allBaseplateMats.resize(table.allBaseplateSprs.size(), MaterialData{});
    allBaseplateSprs = table.allBaseplateSprs;
    // Without this the materials from the constructor would stay in front, and material i would no
    // longer belong to baseplate i.
    allBaseplateMats.clear();
    for (const auto& m : table.allBaseplateMats) allBaseplateMats.push_back(engine::Material::Create(m.name, m.color));
}

// None of these four is in the tuning field list, so the data file cannot turn them on.
void GameConfig::ReadDevelopmentSwitches() {
    isMkt = BuildFlavour::DevelopmentSwitch(SWITCH_MARKETING);
    isCheatTime = BuildFlavour::DevelopmentSwitch(SWITCH_CHEAT_TIME);
    isCheatArt = BuildFlavour::DevelopmentSwitch(SWITCH_CHEAT_ART);
    isCheatHole = BuildFlavour::DevelopmentSwitch(SWITCH_CHEAT_HOLE);
}

void GameConfig::OnEnable() {
    lastTriggerPop = GameConst::ORIGINAL_TIME();
    lastLimitedOfferTrigger = GameConst::ORIGINAL_TIME();
    // Needs the pairs from the tuning file, so Awake has to come first. If two pairs share a
    // levelID, the later one wins.
    for (const auto& pair : allExtraLevelPairs) extraLevelPairsDictionary[pair.levelID] = pair.indexLevelID;
    allowCountAds = false;
    canPopDailyReward = true;
    // Both times start at the moment of enabling and come from the device clock, not from
    // GameClockNow. Code that measures against them should read the same clock.
    lastInterCapping = engine::Clock::Device().Now();
    lastInterCappingAfterAds = lastInterCapping;
}

void GameConfig::SetupScrewSkinConfig() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    auto& data = *save;
    // Padding comes before the unlocks below, which write to the flag lists by table index.
    PadList(data.screwSkinUnlockStatus, screwDataScript.allScrewSkin);
    PadList(data.baseplateUnlockStatus, allBaseplateSprs);
    PadList(data.screwUnlockStatus, screwTypeData.allScrewTypes);
    PadList(data.backgroundSkinUnlockStatus, bgDataScript.allBgSkins);
    // The shorter length is the limit because PadList never shrinks a list: 12 saved flags and 8
    // backgrounds give 8. Free backgrounds are unlocked on every call, so one that becomes free in
    // the table also opens for an existing save.
    const std::size_t backgrounds = std::min(data.backgroundSkinUnlockStatus.size(), bgDataScript.allBgSkins.size());
    for (std::size_t i = 0; i < backgrounds; ++i)
        if (bgDataScript.allBgSkins[i].purchaseMethod == BgPurchaseMethod::FREE) data.backgroundSkinUnlockStatus[i] = true;
    screwSkinCount = static_cast<int>(screwDataScript.allScrewSkin.size());
    // Index 9 is the tenth skin, so the list needs at least ten flags before it may be written.
    if (data.isAdsPack && data.screwSkinUnlockStatus.size() > 9) data.screwSkinUnlockStatus[9] = true;

    // Only the range is checked, not the unlock flag: a stored choice that exists but is locked is
    // kept.
    CheckStoredIndex(data.currentScrewSkin, screwDataScript.allScrewSkin.size(), "currentScrewSkin");
    CheckStoredIndex(data.currentBaseplate, allBaseplateSprs.size(), "currentBaseplate");
    CheckStoredIndex(data.currentScrew, screwTypeData.allScrewTypes.size(), "currentScrew");
    CheckStoredIndex(data.currentBackgroundSkin, bgDataScript.allBgSkins.size(), "currentBackgroundSkin");
}

void GameConfig::SetupDayPlayed() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    auto& data = *save;
    const int today = GameConst::Today();
    if (data.currentDayPlayed <= 0) {
        // With no valid day stored, the day is noted but not counted.
        data.currentDayPlayed = today;
    } else if (data.currentDayPlayed < today) {
        // Counts days on which the game was played, not days gone by: moving from day 10 to day 14
        // adds 1. The same day, or an earlier one after the clock is set back, changes nothing.
        data.countDayPlayed += 1;
        data.currentDayPlayed = today;
    }
}

void GameConfig::SetupDailyChallenge() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    auto& data = *save;
    // The two lists of 42 are filled only when empty, so a list of another length is left as it
    // is. The reward list is instead extended to five flags and keeps those already set.
    if (data.allDailyChallengeStatus.empty()) data.allDailyChallengeStatus.assign(42, false);
    if (data.allDailyChallengeRewardStatus.size() <= 4) data.allDailyChallengeRewardStatus.resize(5, false);
    if (data.allDailyChallengeUnlockStatus.empty()) data.allDailyChallengeUnlockStatus.assign(42, false);
}

void GameConfig::SetupSkipAds() {
    const DataManager::Data* save = DataManager::Record();
    if (!save) return;
    const auto& data = *save;
    // Both end times must be set before the check below, which counts from endSkipAdsTime.
    // CheckCappingAfterRemainTime later relies on the offer time.
    endSkipAdsTime = OleDate::ToDateTime(data.skipAdsEndTime);
    endSkipAdsOfferTime = OleDate::ToDateTime(data.skipAdsOfferEndTime);
    CheckRemainSkipAdsTime();
}

// One countdown at a time: a new call replaces the running one, counting from the end time afresh.
void GameConfig::CheckRemainSkipAdsTime() {
    const long long remain = WholeSecondsUntil(endSkipAdsTime, GameClockNow());
    if (remain > 0) {
        canSkipAds = true;
        if (IAdsManager* ads = Seam<IAdsManager>::Get()) ads->HideBanner();
    }
    // A countdown left running would keep writing skipAdsRemain beside the new one, and could call
    // EndSkipAds in the middle of an extended period.
    if (skipAdsCountDown) StopCoroutine(skipAdsCountDown);
    // Started even when nothing remains: the coroutine then skips its loops and goes straight to
    // EndSkipAds, so an expired period is closed by the same path as one that runs out.
    skipAdsCountDown = StartCoroutine(CountDownSkipAds(remain));
}

engine::Routine GameConfig::CountDownSkipAds(long long remain) {
    // The outer loop repeats while the clock still shows time left. If 60 waits have passed but
    // the clock says 5 seconds remain, it counts those 5 as well.
    while (remain > 0) {
        skipAdsRemain = remain;
        while (remain > 0) {
            co_await engine::WaitForSeconds(1);
            skipAdsRemain = --remain;
        }
        // The clock is read again only at zero: game time may have run slower than the clock.
        remain = WholeSecondsUntil(endSkipAdsTime, GameClockNow());
    }
    // Needed when the call starts with zero or less, as the loops then never write the field and
    // it would keep the value of an earlier countdown.
    skipAdsRemain = 0;
    EndSkipAds();
}

void GameConfig::EndSkipAds() {
    canSkipAds = false;
    if (IAdsManager* ads = Seam<IAdsManager>::Get()) ads->ShowBanner();
}

void GameConfig::CheckCappingAfterRemainTime() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    const engine::DateTime now = GameClockNow();
    // Nothing is settled while the offer is still open.
    if (WholeSecondsUntil(endSkipAdsOfferTime, now) > 0) return;
    auto& data = *save;
    // The second flag makes this a one-time step: later calls stop here until other code clears
    // it.
    if (data.isFirstSkipAds || data.isSkipAdsAlreadyCheckAfterRemainTime) return;
    data.isSkipAdsAlreadyCheckAfterRemainTime = true;
    // A buyer waits before the next offer, 24 hours with the constructor's values, and gets the
    // short target of 3. Without a purchase the target is 5 and the saved next-offer time is left
    // alone.
    if (data.didBuySkipAds) {
        data.skipAdsNextOfferTime = OleDate::FromDateTime(now.AddHours(skipAdsShowAfterBuyCappingTime));
        data.rewardSkipAdsCountTarget = skipAdsRewardCountShortCapping;
    } else {
        data.rewardSkipAdsCountTarget = skipAdsRewardCountLongCapping;
    }
}

bool GameConfig::AllowSkipAdsRewardCount() const {
    const DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    const auto& data = *save;
    const engine::DateTime now = GameClockNow();
    // Both times must lie strictly in the past. They are taken from the save rather than from the
    // members set by SetupSkipAds, so a change saved since then counts at once.
    return OleDate::ToDateTime(data.skipAdsOfferEndTime).ms < now.ms &&
           OleDate::ToDateTime(data.skipAdsNextOfferTime).ms < now.ms;
}

float GameConfig::CheckTimeBonus() {
    GameManager* game = GameManager::Get();
    if (game && (game->IsVipAvaiable(VipType::VIP3) || game->IsVipAvaiable(VipType::VIP7) ||
                 game->IsVipAvaiable(VipType::VIP30))) {
        // More than a query: a VIP found here is also stored in timePlayScale, while without one
        // the stored scale is returned as it stands. Several VIP types together still give 1.1.
        timePlayScale = 1.1f;
        return 1.1f;
    }
    return timePlayScale;
}

bool GameConfig::IsAllowSumEvent() const {
    const DataManager::Data* save = DataManager::Record();
    // The saved level is one below the number compared, so a stored 24 passes as 25 and a stored
    // 25 does not. The limit is fixed here and does not follow sumCountEventLevels when the tuning
    // file changes that list.
    return save && save->level + 1 < 26;
}

bool GameConfig::IsAllowSumPushEvent() const {
    const DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    const int level = save->level + 1;
    // Only exact entries match: with the constructor's list a stored level of 4 counts as 5 and is
    // allowed, while 5 counts as 6 and is not.
    return std::find(sumEventPushLevels.begin(), sumEventPushLevels.end(), level) != sumEventPushLevels.end();
}

const ScrewSkinData& GameConfig::GetScrewData(int id) const {
    const auto& skins = screwDataScript.allScrewSkin;
    // The id is the row's position in the table. The reference points into that table, so do not
    // hold it across a call to LoadSceneValues.
    if (id >= 0 && static_cast<std::size_t>(id) < skins.size()) return skins[static_cast<std::size_t>(id)];
    engine::Log::Warning("Game Config: screw skin " + std::to_string(id) + " is not in the table of " +
                         std::to_string(skins.size()) + "; using the first");
    // Static because a reference to it is returned; an ordinary local would be gone by the time
    // the caller reads it.
    static const ScrewSkinData NONE;
    return skins.empty() ? NONE : skins.front();
}

// An id outside the table yields the first skin's animation, through the fallback in GetScrewData.
std::string GameConfig::GetScrewSkin(int id) const { return GetScrewData(id).anim; }

std::shared_ptr<engine::Sprite> GameConfig::GetSpriteReward(RewardType type) const {
    // The first row of the type wins. A type without a row gives a null pointer, which the caller
    // has to handle.
    for (const auto& info : dataRewardSprite.rewardTypeInfos)
        if (info.type == type) return engine::Sprites::Get(info.rwSpr);
    return nullptr;
}

void GameConfig::LoadThres(const std::string& thressConfig) {
    // The new text replaces the old thresholds entirely, even if none of its parts can be read.
    allThres.clear();
    std::string_view rest = thressConfig;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a further comma this takes all that is left. The text "0.01, 0.5,x" yields 0.01
        // and 0.5, and a warning for x.
        std::string_view part = rest.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        float value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be used up: "0.5s" is refused although its beginning reads as a
        // number.
        if (ec == std::errc() && end == part.data() + part.size() && !part.empty())
            allThres.push_back(value);
        else
            engine::Log::Warning("Game Config: threshold '" + std::string(part) + "' is not a number; skipped");
        // Has to come before the cut below: npos + 1 wraps to 0, so nothing would be removed and
        // the last part would be read for ever.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

void GameConfig::GenJsonTest() const {
    ListLevelRemoteConfigData list;
    // The upper bound is excluded, so a countLevelTemp of 100 lists levels 1 to 99.
    for (int level = 1; level < countLevelTemp; ++level) list.levelConfig.push_back({level, 0, 0, 0, 0});
    engine::Log::Info("Game Config: " + engine::ToJsonText(list));
    // No clipboard here: the indented form goes to the log as well.
    engine::Log::Info("Game Config: " + engine::ToJsonText(list, 2));
}

void GameConfig::CheckMiss() const {
    // The logged numbers are positions in the list, counted from 0. "Missing 1" marks the first
    // stage and plain "Missing" the second.
    for (size_t i = 0; i < levelStage1.allLevels.size(); ++i)
        if (!levelStage1.HasBoard(i)) engine::Log::Info("Missing 1: " + std::to_string(i));
    for (size_t i = 0; i < levelStage2.allLevels.size(); ++i)
        if (!levelStage2.HasBoard(i)) engine::Log::Info("Missing: " + std::to_string(i));
}
