/*
 * Moves the player's save record between memory and the preference store and keeps it current. One
 * field list drives both directions: writing appends each listed member as JSON text, reading
 * walks the stored members and finds a reader by name. A load must come before a save, since
 * SaveData does nothing until isLoaded is set. Loading also counts the session, applies the
 * new-day changes and sets aside text it could not fully read; a coroutine then fills the
 * leaderboard fields from the cache or the default asset.
 */
#include "foundation/DataManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "foundation/DataFiles.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/IAdRevenueThresholds.h"
#include "foundation/SaveLeaderBoardLocalModel.h"
#include "foundation/Seam.h"

// The stored members of the save record, in declaration order: the one list both directions read.
#define SAVE_RECORD_FIELDS                                                                                          \
    isNew, timeInstall, timeLastOpen, daysPlayed, totalDays, totalSession, timeStartBreak, level, indexLevel,       \
        isNextLevel, coin, currentDailyReward, lastDailyDay, isResetDaily, lastExtraDay, isMusicOn, isSoundOn,     \
        isVibrate, isNoAds, isStarterPack, isAdsPack, isStarterPack_Spring, isStarterPack_Valentine,               \
        isStarterPack_WhiteValentine, currentScrewSkin, screwSkinUnlockStatus, currentBaseplate,                   \
        baseplateUnlockStatus, currentScrew, screwUnlockStatus, easyDuration, hardDuration, cp_start_norm,         \
        cp_start_hard, easyRetry, hardRetry, easyTimeHit, cp_complete_norm, isFirstPurchased, countDayPlayed,      \
        currentDayPlayed, fbSumFailCount, fbSumStartCount, fbSumBoosterHoleCount, fbSumBoosterUnscrewCount,        \
        fbSumBoosterUndoCount, fbSumBoosterHintCount, fbSumBoosterReplayCount, fbSumAdsCount,                      \
        fbSumDailyChallengeCount, fbSumTournamentCount, fbSumRaceCount, fbSumBoosterHammer,                        \
        fbSumBoosterStartingTime, fbSumBoosterStartingBomb, fbSumBoosterReviveBomb, countryCode,                   \
        countryRecordsScore, totalUser, totalScore, totalWinCount, userRank, countryRecordsWinCount, userID,       \
        isGetLeaderBoard, currentBackgroundSkin, backgroundSkinUnlockStatus, isRate, ticket, ticketInfinity,       \
        isFirstStart, playerDataChanges, playerRaceDataChanges, tourStartLevel, tourEndLevel, playerTours,         \
        isStartTour, tourStage, tourStartTime, tourEndTime, isFinishTour, raceStartLevel, raceEndLevel,            \
        playerRaces, isStartRace, raceStage, raceStartTime, raceEndTime, isFinishRace, interAdCount,               \
        rewardAdCound, allDailyChallengeStatus, currentDailyChallenge, allDailyChallengeRewardStatus, monthCount,  \
        allDailyChallengeUnlockStatus, isTutChallenge, currentDailyChallengeDay, isStarterPackFirstOpen,           \
        ticketChestCount, ticketChestId, ticketChestCountShow, ticketRewardCount, skinChestCount, skinChestId,     \
        skinChestCountShow, skinRewardCount, levelChestCountId, rewardShareCount, listVipInfo, countBarCurrent,    \
        countBarStart, canStartLimitedOffer, newLimitedTest, isPurchaseIAP, isLimitedOffer1, isLimitedOffer2,      \
        isLimitedOffer3, preStartLimitedOffer, preStartLimitedOfferFirstPurchase, limitedOfferResetTime,           \
        lastSpinProgress, currentSpinProgress, isFirstSpin, adsStartTimeCount, adsStartNumCount, adsDayReset,      \
        adsCountInToday, currentVersion, currentVersionLevelCount, newUpdateLevels, silverTicket, isOpenHint,      \
        loseCountUserProperty, boosterCountUserProperty, rewardAdsCountUserProperty, interAdsCountUserProperty,    \
        skipAdsEndTime, skipAdsOfferEndTime, skipAdsNextOfferTime, isFirstSkipAds, isSkipAdsAlreadyShow,           \
        didBuySkipAds, isSkipAdsAlreadyCheckAfterRemainTime, rewardSkipAdsCount, rewardSkipAdsAfterShowCount,      \
        rewardSkipAdsCountTarget, idGen, goldenScrew, goldenScrewAdsReviveTime, endlessTimeSub, endlessTimeEnd,    \
        canEndlessTreasure, startedEndlessTreasure, canShowTutBomb, canShowTutBombArrow, isFirstClickFacebook,     \
        totalRevenue, currentThres, vipHighestDay, spinIAPCount

namespace {

using Json = engine::json_detail::Json;
using Data = DataManager::Data;

#define SAVE_FIELD_NAME(field) std::string_view(#field),
// Only the size of this array is used, to reserve room for the members in to_json.
constexpr std::string_view FIELD_NAMES[] = {PLANKORA_JSON_FOR_EACH(SAVE_FIELD_NAME, SAVE_RECORD_FIELDS)};
#undef SAVE_FIELD_NAME

template <class T>
void WriteMember(Json& j, const T& value) {
    engine::json_detail::WriteValue(j, value);
}

// An unset list is stored as an empty one.
template <class T>
void WriteMember(Json& j, const std::optional<std::vector<T>>& value) {
    if (value)
        engine::json_detail::WriteValue(j, *value);
    else
        j = Json::array();
}

template <class T>
void ReadMember(const Json& j, T& field) {
    engine::json_detail::ReadValue(j, field);
}

// A stored list, even an empty one, makes the field set. After one save and load an unset list
// therefore comes back as an empty list, not as nullopt.
template <class T>
void ReadMember(const Json& j, std::optional<std::vector<T>>& field) {
    std::vector<T> list;
    engine::json_detail::ReadValue(j, list);
    field = std::move(list);
}

using MemberReader = void (*)(const Json&, Data&);

// Member name to reader, so a read walks the stored members once instead of searching for each field.
const std::unordered_map<std::string_view, MemberReader>& MemberReaders() {
    // Built on the first call and shared afterwards. The keys are views of string literals made by
    // the macro, so they stay valid for the whole run.
    static const auto readers = [] {
        struct Entry {
            std::string_view name;
            MemberReader read;
        };
// A lambda without captures converts to the plain function pointer MemberReader. Each one names
// its field at compile time, so a listed name that Data lacks does not build.
#define SAVE_FIELD_READER(field) Entry{#field, [](const Json& j, Data& d) { ReadMember(j, d.field); }},
        const Entry entries[] = {PLANKORA_JSON_FOR_EACH(SAVE_FIELD_READER, SAVE_RECORD_FIELDS)};
#undef SAVE_FIELD_READER
        std::unordered_map<std::string_view, MemberReader> map;
        map.reserve(std::size(entries) * 2);
        for (const auto& e : entries) map.emplace(e.name, e.read);
        return map;
    }();
    return readers;
}

// Takes 64 bits so that callers can add or subtract two ints without overflow first: 2147483647 +
// 1 arrives as 2147483648 and leaves as 2147483647.
int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// Moves the opponents one step and leaves the player's own record alone. An opponent whose start
// and current levels differ only has its start caught up; the others draw a number and gain at
// most one level. With percentFakeData at 30, a draw of 12 lifts level 5 to 6 while the start
// stays 5, and the next step sets the start to 6.
void FakeStep(std::vector<PlayerRecord>& changes, const std::string& userID) {
    GameConfig* config = GameConfig::Get();
    // Without a GameConfig the chance is 0, so opponents may rest but none gains a level.
    const float percent = config ? config->percentFakeData : 0.0f;
    for (auto& record : changes) {
        if (record.playerID == userID) continue;
        if (record.playerLevelStart != record.playerLevelCurrent) {
            record.playerLevelStart = record.playerLevelCurrent;  // rests this step
            continue;
        }
        if (percent > static_cast<float>(engine::Random::Range(0, 100)))
            record.playerLevelCurrent = DataManager::SaturatingAdd(record.playerLevelCurrent, 1);
    }
}

}  // namespace

// This function, ToStoredText and the readers all expand SAVE_RECORD_FIELDS, so a member added to
// that list is both written and read. A member of Data left off the list is not stored.
void to_json(Json& j, const DataManager::Data& d) {
    j = Json::object();
    // Members are appended in declaration order; the names are distinct, so no lookup is needed.
    auto& members = j.get_ref<Json::object_t&>();
    members.reserve(std::size(FIELD_NAMES));
#define SAVE_WRITE_FIELD(field)                                 \
    {                                                           \
        engine::json_detail::PathScope step(#field);            \
        members.emplace_back(#field, Json());                   \
        WriteMember(members.back().second, d.field);            \
    }
    PLANKORA_JSON_FOR_EACH(SAVE_WRITE_FIELD, SAVE_RECORD_FIELDS)
#undef SAVE_WRITE_FIELD
}

// Members absent from j keep the value d already had, so the caller supplies the defaults by
// passing a fresh Data. A member of the wrong type is reported and the loop goes on, so one bad
// value does not cost the rest of the record.
void from_json(const Json& j, DataManager::Data& d) {
    engine::json_detail::RequireObject(j);
    const auto& readers = MemberReaders();
    for (const auto& [name, value] : j.get_ref<const Json::object_t&>()) {
        auto reader = readers.find(name);
        if (reader == readers.end()) continue;  // unknown, firstOpenTime or allLevelPools
        engine::json_detail::PathScope step(reader->first);
        try {
            reader->second(value, d);
        } catch (const engine::json_detail::TypeMismatch& e) {
            engine::json_detail::ReportBadField(e.what());
        }
    }
}

// Sets the members that depend on the clock or need a filled list. Reading a save starts from such
// a record too, so a timeInstall missing from the text becomes the day of the load.
DataManager::Data::Data() {
    const engine::DateTime now = engine::Clock::Device().Now();
    timeInstall = GameConst::DayNumber(now);
    timeLastOpen = timeInstall;
    timeStartBreak = GameConst::MinuteNumber(now);
    firstOpenTime = now;
    const std::vector<RewardUnit> dailyReward{{RewardType::TICKET, 3}};
    listVipInfo = {VipInfo(VipType::VIP3, 3, dailyReward), VipInfo(VipType::VIP7, 7, dailyReward),
                   VipInfo(VipType::VIP30, 30, dailyReward)};
}

// Written straight as text, not through a document: the same text as a dump of to_json's document.
std::string DataManager::ToStoredText(const Data& data) {
    std::string out;
    out.reserve(16 * 1024);
    bool first = true;
    out += '{';
#define SAVE_APPEND_FIELD(field)                 \
    JsonText::AppendName(out, #field, first);    \
    first = false;                               \
    JsonText::AppendValue(out, data.field);
    PLANKORA_JSON_FOR_EACH(SAVE_APPEND_FIELD, SAVE_RECORD_FIELDS)
#undef SAVE_APPEND_FIELD
    out += '}';
    return out;
}

// Reads into a local record and moves it to out only at the end, so out is unchanged when the
// result is false. The scope is opened before from_json so that the fields reported there land in
// badFields.
bool DataManager::FromStoredText(std::string_view text, Data& out, std::vector<std::string>* badFields) {
    Json j;
    if (!engine::json_detail::ParseText(text, j)) return false;
    engine::json_detail::ReadScope scope(badFields);
    Data value;
    try {
        from_json(j, value);
    } catch (const engine::json_detail::TypeMismatch& e) {
        engine::json_detail::ReportUnreadable(e.what());
        return false;
    }
    out = std::move(value);
    return true;
}

DataManager::DataManager() {
    isDontDestroy = true;
    rewardVip3 = rewardVip7 = rewardVip30 = {{RewardType::TICKET, 3}};
}

void DataManager::Awake() {
    SingletonComponent<DataManager>::Awake();
    // A missing asset leaves leaderBoardDefault empty, which the leaderboard restore treats as
    // having no fallback.
    if (auto text = DataFiles::ReadText("data/leader_board_default.json")) leaderBoardDefault = *text;
}

// The record has to be loaded first: the coroutine writes into dataSaved, which LoadData may
// replace as a whole, and it compares the countryCode that came with the loaded record.
void DataManager::StartData() {
    LoadData();
    StartCoroutine(GetLeadearBoarDefault());
}

// On the first call dataSaved is a fresh Data with isNew true, and only a successful LoadStored
// clears that flag, so a missing or unreadable save takes the first branch. A readable one counts
// a session and, on a later day, gets the new-day changes.
void DataManager::LoadData() {
    isLoaded = true;
    try {
        if (engine::PlayerPrefs::HasKey(DATA_SAVED)) LoadStored();
        if (dataSaved.isNew) {
            dataSaved = Data();
            dataSaved.isNew = false;
        } else {
            dataSaved.totalSession = SaturatingAdd(dataSaved.totalSession, 1);
            const int today = GameConst::Today();
            // Subtracts in 64 bits because timeLastOpen comes from stored text and may be far from
            // today. With install day 90, last load on day 100 and today 103, the difference is 3:
            // daysPlayed still rises by only 1, while totalDays becomes 13. A negative difference
            // skips the block.
            if (static_cast<int64_t>(today) - dataSaved.timeLastOpen >= 1) {
                // A tournament still running keeps the stage it was joined at until it is settled.
                if (!dataSaved.isStartTour) dataSaved.tourStage = 0;
                dataSaved.isFinishRace = false;
                dataSaved.daysPlayed = SaturatingAdd(dataSaved.daysPlayed, 1);
                dataSaved.totalDays = ClampToInt(static_cast<int64_t>(today) - dataSaved.timeInstall);
            }
            dataSaved.timeLastOpen = today;
        }
        // Set by this launch's leaderboard fetch; a flag kept from an earlier launch would pass off the
        // cached ranking as fresh.
        dataSaved.isGetLeaderBoard = false;
        if (GameManager* game = GameManager::Get()) game->UpdateVipStatus();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Load Data Error: ") + e.what());
    }
}

// A stored record is never new, whatever its isNew says: only a missing one is. A text that cannot be
// read, or a value that is not a text at all, is kept as it was before a fresh record replaces it.
void DataManager::LoadStored() {
    const std::string stored = engine::PlayerPrefs::GetJson(DATA_SAVED).value_or("");
    // A text value begins with a quotation mark in its JSON form, so an empty result or another
    // first character means that the key holds something else.
    if (stored.empty() || stored.front() != '"') {
        engine::Log::Error("Load Data Error: the stored record is not a text; starting from a new record");
        return KeepUnreadableText(stored);
    }
    const std::string text = engine::PlayerPrefs::GetString(DATA_SAVED);
    Data loaded;
    std::vector<std::string> badFields;
    if (!FromStoredText(text, loaded, &badFields)) {
        engine::Log::Error("Load Data Error: the stored record cannot be read; starting from a new record");
        return KeepUnreadableText(text);
    }
    for (const auto& field : badFields)
        engine::Log::Warning("Load Data: '" + field + "' was of the wrong type and kept its default");
    // LoadData tests this flag next; left true, it would replace the loaded record with a fresh
    // one.
    loaded.isNew = false;
    dataSaved = std::move(loaded);
    // The record now holds defaults for the bad fields, and the next save would overwrite their
    // stored values, so the original text is kept as well.
    if (!badFields.empty()) KeepUnreadableText(text, true);
}

// The text goes under the first free backup key, and to disk at once, before any save replaces it.
void DataManager::KeepUnreadableText(const std::string& text, bool partly) {
    for (int n = 0; n < 100; ++n) {
        // The keys run from the bare name through the suffixes 1 to 99, 100 in all. Finding the
        // same text ends the search, so repeated loads of one text use one key.
        const std::string key = std::string(DATA_SAVED_UNREADABLE) + (n == 0 ? "" : std::to_string(n));
        if (engine::PlayerPrefs::HasKey(key)) {
            if (engine::PlayerPrefs::GetString(key, "") == text) return;  // kept by an earlier start
            continue;
        }
        engine::PlayerPrefs::SetString(key, text);
        engine::PlayerPrefs::Save();
        if (partly)
            engine::Log::Warning("Load Data: the stored text is kept as it was under the preference key '" + key + "'");
        else
            engine::Log::Error("Load Data Error: the unreadable text is kept under the preference key '" + key + "'");
        return;
    }
    engine::Log::Error("Load Data Error: 100 unreadable texts are kept already; this one is not");
}

// The sum is formed in 64 bits, so it cannot wrap before the clamp: -2147483648 plus -1 stays
// -2147483648.
int DataManager::SaturatingAdd(int value, int amount) { return ClampToInt(static_cast<int64_t>(value) + amount); }

void DataManager::SaveData() {
    // Before the first load dataSaved holds only defaults, and writing them would overwrite the
    // stored record.
    if (!isLoaded) return;
    try {
        engine::PlayerPrefs::SetString(DATA_SAVED, ToStoredText(dataSaved));
        if (!engine::PlayerPrefs::Save()) {
            engine::Log::Error("Save Data Error: the preference store could not be written");
            return;
        }
        // Copied only after the store reported a successful write, so dataBackup keeps the
        // previous record when a save fails.
        dataBackup = dataSaved;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Save Data Error: ") + e.what());
    }
}

// Replaces the record's ranking fields with the cached list, or with the shipped default when the
// cache is absent or unreadable. If neither text can be read, the coroutine ends early and the
// values from the save stay.
engine::Routine DataManager::GetLeadearBoarDefault() {
    co_await engine::WaitForEndOfFrame();
    const std::string text = engine::PlayerPrefs::GetString(PrefKeys::LEADER_BOARD_SAVE, "");
    SaveLeaderBoardLocalModel cache;
    // The shipped default stands in for a cache that is missing (a first launch) as well as unreadable.
    const bool useDefault = text.empty() || !engine::FromJsonText(text, cache);
    if (useDefault) {
        if (!text.empty()) engine::Log::Warning("Leaderboard: the cached ranking is unreadable; the default one is shown");
        // A fresh model drops whatever the failed parse may have written.
        cache = SaveLeaderBoardLocalModel();
        if (leaderBoardDefault.empty() || !engine::FromJsonText(leaderBoardDefault, cache)) co_return;
    }
    dataSaved.countryRecordsScore = cache.countryRecordsScore;
    dataSaved.totalUser = cache.totalUser;
    dataSaved.totalScore = cache.totalScore;
    dataSaved.totalWinCount = cache.totalWinCount;
    dataSaved.countryRecordsWinCount = cache.countryRecordsWinCount;
    dataSaved.userRank = cache.userRank;
    // The default's rank belongs to no player: this player's country has the place it holds in that list.
    if (useDefault) {
        // The rank stays -1 when the country is not in the list. Otherwise it is the index plus
        // one: a first match at index 2 gives rank 3.
        dataSaved.userRank = -1;
        for (size_t i = 0; i < dataSaved.countryRecordsScore.size(); ++i)
            if (dataSaved.countryRecordsScore[i].countryCode == dataSaved.countryCode) {
                dataSaved.userRank = static_cast<int>(i) + 1;
                break;
            }
    }
}

namespace {

// The result points into the vector, so it must not be kept across a change to the list's size.
// With duplicate ids the first record is returned.
PlayerRecord* FindById(std::vector<PlayerRecord>& list, const std::string& id) {
    for (auto& record : list)
        if (record.playerID == id) return &record;
    return nullptr;
}

}  // namespace

PlayerRecord* DataManager::GetDataRoot(const std::string& id, bool isRace) {
    return FindById(isRace ? dataSaved.playerRaces : dataSaved.playerTours, id);
}

PlayerRecord* DataManager::GetDataChange(const std::string& id, bool isRace) {
    return FindById(isRace ? dataSaved.playerRaceDataChanges : dataSaved.playerDataChanges, id);
}

// Only the change list moves; the roster in playerRaces stays as it is.
void DataManager::FakeDataRace() { FakeStep(dataSaved.playerRaceDataChanges, dataSaved.userID); }

void DataManager::FakeDataTour() { FakeStep(dataSaved.playerDataChanges, dataSaved.userID); }

void DataManager::UpdateThres(float value) {
    if (IAdRevenueThresholds* thresholds = Seam<IAdRevenueThresholds>::Get()) thresholds->UpdateThres(value);
}

void DataManager::LogFbThres() {
    if (IAdRevenueThresholds* thresholds = Seam<IAdRevenueThresholds>::Get()) thresholds->LogFbThres();
}

// The break is stamped before the save, so the stamp of a pause or a quit reaches the disk.
void DataManager::OnApplicationPause(bool pause) {
    // Pausing arms canCheckTimeBreak and the next resume disarms it, so one break is checked once.
    // A resume with no pause before it saves but starts no check.
    if (pause) {
        canCheckTimeBreak = true;
        if (GameManager* game = GameManager::Get()) game->StartBreak();
        SaveData();
        return;
    }
    SaveData();
    if (canCheckTimeBreak) {
        canCheckTimeBreak = false;
        // On the kept game manager: a routine here would end with a scene change inside the 3 s.
        if (GameManager* game = GameManager::Get()) game->CheckTotalTimeBreakAfter(3);
    }
}

// Stamps and saves as a pause does, but leaves canCheckTimeBreak alone, since no resume follows a
// quit.
void DataManager::OnApplicationQuit() {
    if (GameManager* game = GameManager::Get()) game->StartBreak();
    SaveData();
}
