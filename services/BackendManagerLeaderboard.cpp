/*
 * Keeps the shared counters and player levels in the realtime database and brings the country
 * leaderboard into the save record. Counters grow through transactions built by PlusOne, and the
 * once-only ones set a stored preference after the database has confirmed them. The leaderboard
 * loads as a chain: FetchDataCountry stores the ranking in the game manager, FetchDataWin adds the
 * first-win counts, and UpdateData copies both to the save record and works out totals and rank.
 * Requests complete in callbacks, so results are not there yet when a method returns. Most entry
 * points do nothing while canDB is off or the database reference is invalid.
 */
#include "services/BackendManager.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "foundation/PrefKeys.h"
#include "services/CloudStoreManager.h"

namespace {

constexpr const char* LOG_PREFIX = "Leaderboard: ";

// The whole text has to be one integer: "42" gives 42, while "", "4.5", "42x" and 2147483648 give
// no value. Leading spaces and a plus sign are refused too, because from_chars does not skip them.
std::optional<int> ParseInt32(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A stored value read as its text, then as a 32-bit integer: 7 and "7" both read 7.
std::optional<int> StoredInt(const platform::DataSnapshot& snapshot) {
    return ParseInt32(snapshot.GetString(snapshot.ValueJson()));
}

// Database traffic is allowed (GameManager::canDB); without a game manager nothing forbids it.
bool CanDB() {
    GameManager* game = GameManager::Peek();
    return !game || game->canDB;
}

// What a counter's transaction found before it wrote.
struct CounterState {
    // Written by the transaction function and read by the completion callback. Both hold the same
    // shared pointer, so the state outlives the method that started the transaction.
    std::atomic<bool> held{false};
};

// Writes the stored value plus one, or 1 when the node is empty; a value that is not a whole number
// aborts the transaction, so nothing is written over it.
std::function<bool(platform::MutableData&)> PlusOne(std::shared_ptr<CounterState> state) {
    return [state](platform::MutableData& data) {
        if (!data.Exists()) {
            // Both branches set the flag, because a transaction function can be run again with
            // newer data and the last run has to decide.
            state->held = false;
            data.SetInt64(1);
            return true;
        }
        std::optional<int> value = ParseInt32(data.GetString(data.ValueJson()));
        // Returning false leaves the node as it is; the completion then reports success without a
        // commit, which LogCountFailure turns into its own warning.
        if (!value) return false;
        state->held = true;
        // Widened before the addition, so a stored 2147483647 does not overflow an int.
        data.SetInt64(static_cast<int64_t>(*value) + 1);
        return true;
    };
}

void LogFailure(const std::string& what, const platform::DatabaseResult& result) {
    if (!result.success) engine::Log::Warning(std::string(LOG_PREFIX) + what + " failed: " + result.error);
}

// A counter's transaction: failed, or aborted over a stored value that is not a whole number.
void LogCountFailure(const std::string& what, const platform::DatabaseResult& result) {
    LogFailure(what, result);
    if (result.success && !result.committed)
        engine::Log::Warning(std::string(LOG_PREFIX) + what +
                             " left unchanged: the stored value is not a whole number");
}

}  // namespace

// These four names are database keys and have to stay letter for letter as they are; another
// spelling would address a different node and leave the existing counts behind.
std::string BackendManager::NodeTotalUser() const { return isIOS ? "iosTotalUserDB1" : "androidTotalUserdDB1"; }
std::string BackendManager::NodeRank() const { return isIOS ? "iosDB" : "androidDBRank"; }
std::string BackendManager::NodeWinCount() const { return isIOS ? "iosWinCount" : "androidWinCount"; }
std::string BackendManager::NodeUserData() const { return isIOS ? "iosUserDataDB" : "androiUserDatadDB"; }

bool BackendManager::IsKnownCountryCode(const std::string& code) {
    // Comparing a std::string with a C string goes by content, not by pointer. The match is exact,
    // including upper and lower case.
    return std::any_of(COUNTRY_CODES.begin(), COUNTRY_CODES.end(), [&code](const char* c) { return code == c; });
}

// Gives the player's country code when it can serve as a counter's key, otherwise an empty string,
// on which callers stop. The check matters because the code becomes a child name: an unknown one
// would open a new counter in the database. A country that is not set yet is passed over without a
// warning.
std::string BackendManager::CheckedCountryCode() const {
    const DataManager::Data* data = DataManager::Record();
    if (!data || data->countryCode.empty()) return "";
    if (!IsKnownCountryCode(data->countryCode)) {
        engine::Log::Warning(std::string(LOG_PREFIX) + "the country code '" + data->countryCode +
                             "' is not in the code table; no counter is written");
        return "";
    }
    return data->countryCode;
}

// Adds this install to the shared total, once. The stored preference blocks later launches, while
// firstOpenPending covers the time between the request and its answer, when the preference is not
// stored yet. Log1stOpen uses the same two guards, so whichever runs first keeps the other out.
void BackendManager::Log1stOpenTable2() {
    if (!CanDB() || engine::PlayerPrefs::HasKey(PrefKeys::FIRST_OPEN) || firstOpenPending || !reference.IsValid())
        return;
    firstOpenPending = true;
    auto state = std::make_shared<CounterState>();
    reference.Child(NodeTotalUser())
        .Child("totalUser")
        .RunTransactionAsync(PlusOne(state), CompletionToken(), [this, state](const platform::DatabaseResult& result) {
            // Cleared first and on every outcome, so a failure does not block a later attempt.
            firstOpenPending = false;
            LogCountFailure("the install count", result);
            if (!result.success || !result.committed) return;
            // Stored only now: an install whose count failed is counted at a later launch.
            engine::PlayerPrefs::SetString(PrefKeys::FIRST_OPEN, "done");
            engine::PlayerPrefs::Save();
            // Without an earlier count the node was started at 1 and the saved total is left
            // alone. Otherwise the total is taken from the transaction's own result, which saves a
            // second read.
            if (!state->held) return;
            if (auto count = StoredInt(result.snapshot))
                if (DataManager::Data* data = DataManager::Record()) data->totalUser = *count;
        });
}

// Records the install as a new child instead of raising a number. Push creates a unique key, so
// installs do not compete for one value and no transaction is needed.
void BackendManager::Log1stOpen() {
    if (!CanDB() || engine::PlayerPrefs::HasKey(PrefKeys::FIRST_OPEN) || firstOpenPending || !reference.IsValid())
        return;
    firstOpenPending = true;
    platform::DatabaseReference pushed = reference.Child(NodeTotalUser()).Push();
    pushed.SetStringAsync("log", CompletionToken(), [this](const platform::DatabaseResult& result) {
        firstOpenPending = false;
        LogFailure("the install log", result);
        if (!result.success) return;
        engine::PlayerPrefs::SetString(PrefKeys::FIRST_OPEN, "done");
        engine::PlayerPrefs::Save();
        // Unlike Log1stOpenTable2, this write returns no total, so it is read separately.
        GetTotalUser();
    });
}

// Starts the leaderboard chain. Without a ranking the chain ends here, and the lists and totals of
// the previous fetch stay in place.
void BackendManager::FetchDataCountry() {
    CloudStoreManager* store = CloudStoreManager::Get();
    if (!store) return;
    store->GetRankingData([this](std::optional<std::vector<CountryRecord>> list) {
        if (!list) {
            engine::Log::Warning(std::string(LOG_PREFIX) + "there is no ranking document; the ranking stays as it was");
            return;
        }
        GameManager* game = GameManager::Get();
        if (!game) return;
        // The lookup map is rebuilt from scratch, so countries that left the ranking disappear
        // from it. This has to happen before the list is moved into the game manager below, which
        // leaves the local list without its records.
        game->countryData.clear();
        for (const auto& record : *list) game->countryData[record.countryCode] = record.score;
        game->countryRecordsWinScore = std::move(*list);
        GetTotalUser();
        FetchDataWin();
    });
}

// Refreshes the saved install total. A failed read, an absent node or a value that is no whole
// number keeps the total already there.
void BackendManager::GetTotalUser() {
    if (!CanDB() || !reference.IsValid()) return;
    reference.Child(NodeTotalUser())
        .Child("totalUser")
        .GetValueAsync(CompletionToken(), [](const platform::DatabaseResult& result) {
            LogFailure("reading the install count", result);
            if (!result.success || !result.snapshot.Exists()) return;
            if (auto count = StoredInt(result.snapshot))
                if (DataManager::Data* data = DataManager::Record()) data->totalUser = *count;
        });
}

void BackendManager::FetchDataWin() {
    if (!CanDB() || !reference.IsValid()) return;
    reference.Child(NodeWinCount())
        .OrderByValue()
        .GetValueAsync(CompletionToken(), [this](const platform::DatabaseResult& result) {
            LogFailure("reading the first-win counts", result);
            if (!result.success) return;
            std::vector<CountryRecord> list;
            for (const auto& child : result.snapshot.Children()) {
                std::optional<int> count = StoredInt(child);
                if (!count) {
                    engine::Log::Warning(std::string(LOG_PREFIX) + "the first-win count of '" + child.Key() +
                                         "' is not a whole number; this launch's first-win counts are dropped");
                    // One bad value ends the whole update: UpdateData is not reached, so the save
                    // record keeps its earlier lists, totals and rank and does not mix old and
                    // new.
                    return;
                }
                list.emplace_back(child.Key(), *count);
            }
            // The query sorts upwards and the leaderboard wants the highest first: 3, 8, 15
            // becomes 15, 8, 3.
            std::reverse(list.begin(), list.end());
            GameManager* game = GameManager::Get();
            if (!game) return;
            game->countryRecordsWinCount = std::move(list);
            UpdateData();
        });
}

// Expects both lists to be in the game manager already. On the path from FetchDataCountry they
// are, because the ranking is stored before the first-win counts are requested.
void BackendManager::UpdateData() {
    GameManager* game = GameManager::Get();
    DataManager::Data* data = DataManager::Record();
    if (!game || !data) return;
    data->countryRecordsScore = game->countryRecordsWinScore;
    data->countryRecordsWinCount = game->countryRecordsWinCount;
    data->totalScore = 0;
    // The rank follows this fetch: a country no longer ranked has no place (-1), not the last one it had.
    data->userRank = -1;
    // The rank is the position in the list counted from 1, so it relies on the order in which the
    // ranking arrived. Scores of 50, 30 and 20 with the player's country second give a total of
    // 100 and rank 2.
    for (size_t i = 0; i < data->countryRecordsScore.size(); ++i) {
        data->totalScore += data->countryRecordsScore[i].score;
        if (data->countryRecordsScore[i].countryCode == data->countryCode) data->userRank = static_cast<int>(i) + 1;
    }
    data->totalWinCount = 0;
    // The dereference needs a list to be present; FetchDataWin assigns one right before it calls
    // UpdateData, even if that list is empty.
    for (const auto& record : *data->countryRecordsWinCount) data->totalWinCount += record.score;
    // Raised last, once the lists, totals and rank belong together.
    data->isGetLeaderBoard = true;
}

void BackendManager::UpdateUserDataBoard() {
    DataManager::Data* data = DataManager::Record();
    if (!CanDB() || !data || !reference.IsValid()) return;
    const std::string node = NodeUserData();
    const std::string root = node + "Root";
    const std::string userID = data->userID;
    const int level = data->level;
    if (userID.size() == 2) return;
    auto done = [](const platform::DatabaseResult& result) { LogFailure("the player's level", result); };
    if (userID.size() <= 1) {
        platform::DatabaseReference pushed = reference.Child(node).Push();
        // The level is written only after the read of the new key has succeeded. The reference and
        // the level are captured by value, because this method has returned by then.
        pushed.GetValueAsync(CompletionToken(), [pushed, level, done](const platform::DatabaseResult& result) {
            if (result.success) pushed.SetIntAsync(level, platform::RealtimeDatabase::Unowned(), done);
        });
    } else {
        reference.Child(node).Child(userID).SetIntAsync(level, CompletionToken(), done);
    }
    reference.Child(root).Child(userID).Child("level").SetIntAsync(level, CompletionToken(), done);
}

// Adds one win to the player's country. A transaction is used because players of the same country
// write to one number, and a plain read followed by a write could lose wins.
void BackendManager::LogWinLeaderBoard() {
    if (!CanDB() || !reference.IsValid()) return;
    const std::string code = CheckedCountryCode();
    if (code.empty()) return;
    reference.Child(NodeRank())
        .Child(code)
        .RunTransactionAsync(
            PlusOne(std::make_shared<CounterState>()), CompletionToken(),
            [](const platform::DatabaseResult& result) { LogCountFailure("the country's win count", result); });
}

// Counts the player's first win for the country, once per install. The pending flag stops a second
// win from being counted while the first request is still under way.
void BackendManager::LogWinLevelOnce() {
    if (!CanDB() || !reference.IsValid() || winLevelOncePending ||
        engine::PlayerPrefs::HasKey(PrefKeys::WIN_LEVEL_FIRST))
        return;
    const std::string code = CheckedCountryCode();
    if (code.empty()) return;
    // Set only after the country code has passed; an early return after this point would leave the
    // flag raised with no callback to clear it.
    winLevelOncePending = true;
    reference.Child(NodeWinCount())
        .Child(code)
        .RunTransactionAsync(PlusOne(std::make_shared<CounterState>()), CompletionToken(),
                             [this](const platform::DatabaseResult& result) {
                                 winLevelOncePending = false;
                                 LogCountFailure("the country's first-win count", result);
                                 if (!result.success || !result.committed) return;
                                 // Stored only once counted: a failed count is tried again at the next qualifying win.
                                 engine::PlayerPrefs::SetString(PrefKeys::WIN_LEVEL_FIRST, "done");
                                 engine::PlayerPrefs::Save();
                             });
}

void BackendManager::ReadLeaderBoard() {
    if (!reference.IsValid()) return;
    reference.Child("androidDB")
        .OrderByValue()
        .GetValueAsync(CompletionToken(), [](const platform::DatabaseResult& result) {
            for (const auto& child : result.snapshot.Children())
                engine::Log::Debug(std::string(LOG_PREFIX) + child.Key() + " " + child.ValueJson());
        });
}

// Answers from the map filled by FetchDataCountry and sends no request. A country outside the
// ranking gives 0, and so does every country before the first fetch.
int BackendManager::GetScoreByCountry(const std::string& _countryCode) {
    GameManager* game = GameManager::Get();
    if (!game) return 0;
    auto it = game->countryData.find(_countryCode);
    return it == game->countryData.end() ? 0 : it->second;
}

// Reads one country's current score from the database instead of the local map. When the request
// is refused, fails or finds no whole number, neither OnComplete nor the event is called, so a
// caller must not count on being answered.
void BackendManager::FetchDataByCountryCode(const std::string& _countryCode, std::function<void()> OnComplete) {
    if (!CanDB() || !reference.IsValid()) return;
    if (!IsKnownCountryCode(_countryCode)) {
        engine::Log::Warning(std::string(LOG_PREFIX) + "'" + _countryCode + "' is not in the code table; not read");
        return;
    }
    reference.Child(NodeRank())
        .Child(_countryCode)
        .GetValueAsync(CompletionToken(),
                       [_countryCode, OnComplete = std::move(OnComplete)](const platform::DatabaseResult& result) {
                           if (!result.success) return;
                           std::optional<int> score = StoredInt(result.snapshot);
                           if (!score) return;
                           // OnComplete runs before the event, so what it prepares is in place
                           // when the listeners receive the score.
                           if (OnComplete) OnComplete();
                           GameManager::OnFetchScoreByContryCode.Invoke(_countryCode, *score);
                       });
}

void BackendManager::GetUserDataByLevel(int) {
    DataManager::Data* data = DataManager::Record();
    if (!data || !reference.IsValid()) return;
    reference.Child(NodeUserData())
        .Child(data->userID)
        .GetValueAsync(CompletionToken(), [](const platform::DatabaseResult& result) {
            for (const auto& child : result.snapshot.Children())
                engine::Log::Debug(std::string(LOG_PREFIX) + child.Key() + " " + child.ValueJson());
        });
}

// The query alone: the player's tournament roster is not touched here.
void BackendManager::TestNewDB() {
    if (!reference.IsValid()) return;
    // Asks for at most three children whose score is exactly 5 and only logs them.
    reference.Child(isIOS ? "iosUserDataDB" : "rootAndroidDB")
        .OrderByChild("score")
        .EqualTo(5)
        .LimitToFirst(3)
        .GetValueAsync(CompletionToken(), [](const platform::DatabaseResult& result) {
            for (const auto& child : result.snapshot.Children())
                engine::Log::Debug(std::string(LOG_PREFIX) + child.Key() + " " + child.ValueJson());
        });
}

void BackendManager::UpdateDataBarCount() {
    DataManager::Data* data = DataManager::Record();
    if (!data || !reference.IsValid()) return;
    const platform::DatabaseReference root = reference.Child(NodeUserData() + "Root");
    const int count = data->countBarCurrent;
    const int level = data->level;
    auto done = [](const platform::DatabaseResult& result) { LogFailure("the bracket count", result); };
    // An ID shorter than three characters is not used as a key; the count then goes to a newly
    // pushed child, together with the level.
    if (data->userID.size() < 3) {
        platform::DatabaseReference pushed = root.Push();
        pushed.GetValueAsync(CompletionToken(), [pushed, count, level, done](const platform::DatabaseResult& result) {
            if (!result.success) return;
            // Score and level are separate writes, so one can fail while the other is stored; each
            // failure is logged by itself.
            pushed.Child("score").SetIntAsync(count, platform::RealtimeDatabase::Unowned(), done);
            pushed.Child("level").SetIntAsync(level, platform::RealtimeDatabase::Unowned(), done);
        });
        return;
    }
    // Only the score child is written, which leaves the level that UpdateUserDataBoard stores
    // beside it under the same ID untouched.
    root.Child(data->userID).Child("score").SetIntAsync(count, CompletionToken(), done);
}

void BackendManager::SetupUserDataBarCount() {
    if (!reference.IsValid()) return;
    // The filter is on the level child, which UpdateUserDataBoard and UpdateDataBarCount write
    // under this same node. The result goes to the debug log and changes no saved data.
    reference.Child(NodeUserData() + "Root")
        .OrderByChild("level")
        .EqualTo(5)
        .LimitToFirst(3)
        .GetValueAsync(CompletionToken(), [](const platform::DatabaseResult& result) {
            for (const auto& child : result.snapshot.Children())
                engine::Log::Debug(std::string(LOG_PREFIX) + child.Key() + " level " +
                                   child.Child("level").ValueJson());
        });
}
