/*
 * Keeps the pass state in the preference store, turns season texts into checked seasons and grants
 * the paid master pass. GetData builds one record that battlePassSaveModel and dataBackup share,
 * and SaveData writes nothing until GetData has run. ReadSeason hands a season out only after
 * ValidSeason accepts it. Master pass transactions enter at DeliverMasterPass, wait in a
 * process-wide list until the start-up season check has run, and end in ApplyMasterPass, which
 * grants before it confirms.
 */
#include "battlepass/BattlePassManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/DataManager.h"
#include "platform/IPurchases.h"
#include "platform/PlatformServices.h"

namespace {

// Master passes paid before the state was settled, granted once it is.
std::vector<platform::Transaction>& HeldDeliveries() {
    // Held outside the manager, because a transaction can arrive before an instance exists.
    static std::vector<platform::Transaction> held;
    // The static initializer registers the clearing once, on the first call, however often the
    // list is asked for.
    static const bool reset = engine::ProcessState::OnReset([] { held.clear(); });
    (void)reset;
    return held;
}

// Reads exactly two decimal digits, so "07" gives 7 while " 7" fails, and leaves out untouched on
// failure. The casts are needed because isdigit is undefined for negative char values.
bool TwoDigits(const std::string& text, size_t at, int& out) {
    if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 1])))
        return false;
    out = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
}

// Claims listed twice, or of no tier, count nothing: they are dropped as the state is read.
bool Tidy(std::vector<int>& claimed) {
    // The first entry of each id stays, in order: {3, -1, 3, 0} becomes {3, 0}. The season is not
    // consulted, so there is no upper limit on an id.
    std::vector<int> kept;
    for (int id : claimed)
        if (id >= 0 && std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
    // Entries are only ever dropped, so comparing the sizes is enough; it must happen before the
    // move empties kept.
    const bool changed = kept.size() != claimed.size();
    claimed = std::move(kept);
    return changed;
}

// Numbers a stored state can never hold are put back to a safe value; whether any was.
bool Mend(BattlePassSaveModel& state) {
    bool mended = false;
    for (int* value : {&state.numbPoint, &state.seasonPoint, &state.totalPoint, &state.passID})
        if (*value < 0) {
            *value = 0;
            mended = true;
        }
    // 2 is what DecideSeason gives an ended season that still owes rewards; a value outside 0 to 2
    // falls back to 0, running.
    if (state.status < 0 || state.status > 2) {
        state.status = 0;
        mended = true;
    }
    // An odd value counts as set: a stored 7 becomes 1, so the pass stays owned and the bank stays
    // claimed.
    for (int* flag : {&state.buyVipPass, &state.claimBonusBank})
        if (*flag != 0 && *flag != 1) {
            *flag = 1;
            mended = true;
        }
    // Tidy stands to the left of || so that it still runs when something was mended before it.
    mended = Tidy(state.freeBonusClaimed) || mended;
    mended = Tidy(state.vipBonusClaimed) || mended;
    return mended;
}

}  // namespace

void BattlePassManager::GetData() {
    // Marked first, so that a failed load still lets later saves write.
    isLoaded = true;
    auto record = std::make_shared<BattlePassSaveModel>();
    if (engine::PlayerPrefs::HasKey(DATA_BATTLE_PASS_SAVED)) {
        const std::string text = engine::PlayerPrefs::GetString(DATA_BATTLE_PASS_SAVED, "");
        std::vector<std::string> badFields;
        BattlePassSaveModel read;
        if (!engine::FromJsonText(text, read, &badFields)) {
            engine::Log::Error("Load Data Error: the stored battle pass is not a pass record; a new one is used");
            KeepUnreadableText(text);
        } else {
            // A record can parse while some of its fields do not. The original text is kept in
            // that case too, because the next save writes the state over it.
            if (!badFields.empty()) KeepUnreadableText(text);
            *record = std::move(read);
        }
    }
    if (Mend(*record)) engine::Log::Warning("Load Data: the stored battle pass held impossible values; they were mended");
    battlePassSaveModel = record;
    dataBackup = battlePassSaveModel;
}

// The text goes under the first free backup key, and to disk at once, before any save replaces it.
void BattlePassManager::KeepUnreadableText(const std::string& text) {
    // The first key has no suffix and the following ones end in 1 to 99, so an earlier kept text
    // is not overwritten.
    for (int n = 0; n < 100; ++n) {
        const std::string key = std::string(DATA_BATTLE_PASS_UNREADABLE) + (n == 0 ? "" : std::to_string(n));
        if (engine::PlayerPrefs::HasKey(key)) {
            // The same bad text met on several starts takes up one key, not a new one each time.
            if (engine::PlayerPrefs::GetString(key, "") == text) return;  // kept by an earlier start
            continue;
        }
        engine::PlayerPrefs::SetString(key, text);
        engine::PlayerPrefs::Save();
        engine::Log::Error("Load Data Error: the stored battle pass is kept under the preference key '" + key + "'");
        return;
    }
    engine::Log::Error("Load Data Error: 100 unreadable battle passes are kept already; this one is not");
}

void BattlePassManager::SaveData() {
    // A save before the load would replace the stored progress with a blank record.
    if (!isLoaded) return;
    try {
        // State() comes first because it can bring a lost record back from dataBackup; assigning
        // dataBackup before that would overwrite the copy it needs.
        BattlePassSaveModel& state = State();
        dataBackup = battlePassSaveModel;
        engine::PlayerPrefs::SetString(DATA_BATTLE_PASS_SAVED, engine::ToJsonText(state));
        if (!engine::PlayerPrefs::Save()) engine::Log::Error("Save Data Error: the preference store could not be written");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Save Data Error:") + e.what());
    }
}

// The same points go to all three counters, but levelling up spends numbPoint alone, so
// seasonPoint and totalPoint keep the full sum. The save comes last to store the tier reached with
// the points left over.
void BattlePassManager::AddTestPoint() {
    const int points = engine::Random::Range(100, 500);
    BattlePassSaveModel& state = State();
    state.numbPoint = DataManager::SaturatingAdd(state.numbPoint, points);
    state.seasonPoint = DataManager::SaturatingAdd(state.seasonPoint, points);
    state.totalPoint = DataManager::SaturatingAdd(state.totalPoint, points);
    CheckBattlePassPoint();
    SaveData();
}

// Rebuilds the shipped season's tiers in place, one per row, so the change also shows in
// battlePassAssetData while both point to the same season. The free track pays golden screws
// whatever the row's type, which applies to the VIP track. LoadShippedSeason must have created the
// holder first.
void BattlePassManager::CopyFromExcel() {
    auto& tiers = defaultBattlePassAssetData->battlePassSeasonModel.listBattlePassModel;
    tiers.clear();
    for (const BattlePassCellPrize& row : excellPrizeAssetData.ListPassPrize) {
        BattlePassModel tier;
        tier.id = row.id;
        tier.requestValue = row.woods;
        tier.listFreeItem.push_back({row.free, 0, RewardType::GOLDEN_SCREW});
        tier.listVipItem.push_back({row.vip, 0, row.Type_reward});
        tiers.push_back(std::move(tier));
    }
}

void BattlePassManager::LoadShippedSeason() {
    // The holder is created before the file is read, so a failure leaves a season without tiers,
    // not a null pointer.
    defaultBattlePassAssetData = std::make_shared<BattlePassAssetData>();
    const std::optional<std::string> text = engine::Assets::ReadText(SHIPPED_SEASON_FILE);
    // Preset for the case where there is no text and ReadSeason is never called; ReadSeason
    // replaces it when it refuses a season.
    std::string why = "the file is missing";
    BattlePassSeasonModel season;
    if (text && ReadSeason(*text, season, why)) {
        defaultBattlePassAssetData->battlePassSeasonModel = std::move(season);
        return;
    }
    engine::Log::Error(std::string("Battle pass: the shipped season ") + SHIPPED_SEASON_FILE + " cannot be played (" +
                       why + "); the pass has no tiers");
}

// Accepts one fixed layout of 19 characters and writes out only on success. "01/02/2024 00:00:00"
// is 2 January 2024, the year being read as the pairs 20 and 24.
bool BattlePassManager::ParseStartDate(const std::string& text, engine::DateTime& out) {
    int month = 0, day = 0, century = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    if (!TwoDigits(text, 0, month) || !TwoDigits(text, 3, day) || !TwoDigits(text, 6, century) ||
        !TwoDigits(text, 8, year) || !TwoDigits(text, 11, hour) || !TwoDigits(text, 14, minute) ||
        !TwoDigits(text, 17, second))
        return false;
    year += century * 100;
    // The month is tested first, so DaysInMonth is not asked about month 13. Two digits cannot be
    // negative, which is why the time parts need an upper limit only.
    if (month < 1 || month > 12 || day < 1 || day > engine::DateTime::DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return false;
    out = engine::DateTime::FromParts(year, month, day, hour, minute, second);
    return true;
}

// The zero-padded form matters: DecideSeason compares this text with the stored one and SeasonKey
// contains it, so another layout would make stored states look like another calendar's.
std::string BattlePassManager::FormatStartDate(const engine::DateTime& date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", date.Month(), date.Day(), date.Year(),
                  date.Hour(), date.Minute(), date.Second());
    return buffer;
}

bool BattlePassManager::ValidSeason(const BattlePassSeasonModel& season, std::string& why) {
    // The finite test is needed beside the sign test, because a NaN compares false with 0 and
    // would pass as not negative.
    if (!std::isfinite(season.duartion) || !std::isfinite(season.timeBreak) || season.duartion < 0 ||
        season.timeBreak < 0) {
        why = "negative or unreadable running or break days";
        return false;
    }
    // Whole days count here as they do in ComputeSeasonClock: 0.5 + 0.4 days truncates to 0 and is
    // refused, 6.5 + 0.6 gives a cycle of 7.
    if (std::trunc(season.duartion + season.timeBreak) < 1) {
        why = "a cycle shorter than a day";
        return false;
    }
    if (season.listBattlePassModel.empty()) {
        why = "no tier";
        return false;
    }
    const auto& tiers = season.listBattlePassModel;
    for (size_t i = 0; i < tiers.size(); ++i) {
        const std::string tier = "tier " + std::to_string(i);
        // passID rises by one per tier and is looked up as an id, so a gap would end the level-up
        // loop as if the last tier were done.
        if (tiers[i].id != static_cast<int>(i)) {
            why = tier + " has the id " + std::to_string(tiers[i].id) + " (ids run 0, 1, 2... in order)";
            return false;
        }
        if (tiers[i].requestValue < 0) {
            why = tier + " asks a negative number of points";
            return false;
        }
        for (const auto* items : {&tiers[i].listFreeItem, &tiers[i].listVipItem})
            for (const BonusItems& item : *items)
                if (item.itemValue1 < 0) {
                    why = tier + " pays a negative amount";
                    return false;
                }
    }
    if (season.battlePassBankModel.requestVaue < 0 || season.battlePassBankModel.maxValue < 0) {
        why = "a negative bonus bank";
        return false;
    }
    return true;
}

bool BattlePassManager::ReadSeason(const std::string& text, BattlePassSeasonModel& out, std::string& why) {
    // Parsed into a local first, so a refused text leaves the caller's season as it was.
    BattlePassSeasonModel season;
    if (!engine::FromJsonText(text, season)) {
        why = "not a season record";
        return false;
    }
    if (!ValidSeason(season, why)) return false;
    out = std::move(season);
    return true;
}

// Season 3 gives "3@01/02/2024 00:00:00". The start date is included because the same number can
// occur again on another calendar.
std::string BattlePassManager::SeasonKey() const {
    const BattlePassSaveModel& state = Current();
    return std::to_string(state.season) + "@" + state.startDate;
}

bool BattlePassManager::GrantMasterPass() {
    BattlePassSaveModel& state = State();
    // A pass already owned stops here, so a repeated delivery changes and saves nothing.
    if (state.buyVipPass == 1) return false;
    state.buyVipPass = 1;
    // The purchase flag belongs to the player's data, a separate record with its own save below.
    if (DataManager::Data* data = DataManager::Record()) data->isPurchaseIAP = true;
    SaveData();
    if (DataManager* data = DataManager::Get()) data->SaveData();
    engine::Log::Info("Battle pass: the master pass is owned for season " + SeasonKey());
    return true;
}

void BattlePassManager::DeliverMasterPass(const platform::Transaction& transaction) {
    if (transaction.productId != MASTER_PASS_PRODUCT) {
        engine::Log::Warning("Battle pass: " + transaction.transactionId + " is not a master pass (" +
                             transaction.productId + "); nothing granted");
        return;
    }
    BattlePassManager* pass = Peek();
    // The season check may reset the state and clear buyVipPass, so a grant made before it could
    // be lost.
    if (!pass || !pass->isSeasonChecked) {
        HeldDeliveries().push_back(transaction);
        return;
    }
    pass->ApplyMasterPass(transaction);
}

void BattlePassManager::TakeMasterPassDeliveries() {
    std::vector<platform::Transaction> held;
    // The swap empties the shared list first, so the loop runs over a vector that no new delivery
    // can alter.
    held.swap(HeldDeliveries());
    for (const platform::Transaction& transaction : held) ApplyMasterPass(transaction);
}

// A purchase restored from an earlier season grants nothing now; a paid one that was never granted
// (the game stopped before the save) is granted to the season in play, whichever it was bought in.
void BattlePassManager::ApplyMasterPass(const platform::Transaction& transaction) {
    const std::string key = SeasonKey();
    if (transaction.season != key) {
        if (transaction.restored) {
            engine::Log::Info("Battle pass: the restored master pass of season " + transaction.season +
                              " is not for season " + key + "; nothing granted");
            return;
        }
        engine::Log::Warning("Battle pass: the master pass paid for season " + transaction.season +
                             " is granted to season " + key);
    }
    // The result is ignored on purpose: a transaction delivered again after its grant finds the
    // pass owned and must still be confirmed.
    GrantMasterPass();
    platform::PlatformServices::Purchases().Confirm(transaction.transactionId);
}
