/*
 * Reads and writes documents of the cloud store from coroutines. Each request is wrapped in a
 * WaitForTaskCompletion, which raises m_OperationInProgress when built and lowers it at the poll
 * that finds the request completed. The ranking read turns the document's fields into a sorted
 * list for a callback, while the writes just log their outcome. Awake has to set the instance and
 * Start the initialized flag before a ranking read can go ahead; the other routines send their
 * request without that wait.
 */
#include "services/CloudStoreManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "platform/ReportingServices.h"

namespace {

constexpr const char* LOG_PREFIX = "Cloud Store: ";

// The whole text has to be the number: "12" gives 12 and "-5" gives -5, while "", " 12", "+12",
// "12a" and the overflowing "2147483648" give no value.
std::optional<int> ParseInt32(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Same whole-text rule in 64 bits, so a counter can grow past the int range: "3000000000" is read
// here but refused by ParseInt32.
std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

CloudStoreManager::WaitForTaskCompletion::WaitForTaskCompletion(CloudStoreManager* manager,
                                                                std::shared_ptr<platform::DocumentTask> request)
    : task(std::move(request)), mainManager(manager) {
    // A null manager is allowed; the request is then followed without touching a flag.
    if (manager) manager->m_OperationInProgress = true;
}

bool CloudStoreManager::WaitForTaskCompletion::keepWaiting() {
    // A null task counts as still running, so a wait on one does not end.
    if (!task || !task->IsCompleted()) return true;
    if (mainManager) mainManager->m_OperationInProgress = false;
    if (task->IsFaulted()) task->Error();  // fetched and dropped
    return false;
}

void CloudStoreManager::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    m_DeviceId = db().Document(databaseCollectionName, "").id;  // this install's id for the store
}

void CloudStoreManager::Start() { InitializeBackend(); }

// RankingRoutine waits for this flag without a time limit, so an override has to set it too.
void CloudStoreManager::InitializeBackend() { isBackendInitialized = true; }

platform::CloudDocumentStore& CloudStoreManager::db() const { return platform::ReportingServices::Documents(); }

platform::DocumentReference CloudStoreManager::GetDocumentReference(const std::string& collectionPath,
                                                                    const std::string& documentId) const {
    return db().Document(collectionPath, documentId);
}

void CloudStoreManager::GetRankingData(OnCompleteRanking OnComplete) {
    StartCoroutine(RankingRoutine(std::move(OnComplete)));
}

std::vector<CountryRecord> CloudStoreManager::RankingFromFields(const std::map<std::string, std::string>& fields) {
    std::vector<CountryRecord> list;
    for (const auto& [code, text] : fields) {
        if (auto score = ParseInt32(text))
            list.emplace_back(code, *score);
        else
            engine::Log::Warning(std::string(LOG_PREFIX) + "the ranking's field '" + code +
                                 "' is not a whole number; that country is left out");
    }
    // Equal scores stay in the map's key order because the sort is stable: A 5, B 9, C 5 comes out
    // as B, A, C.
    std::stable_sort(list.begin(), list.end(),
                     [](const CountryRecord& a, const CountryRecord& b) { return b.score < a.score; });
    return list;
}

// OnComplete is held by value, so it outlives the call that started the routine. It has to hold a
// callable, as both calls below make no check for an empty one.
engine::Routine CloudStoreManager::RankingRoutine(OnCompleteRanking OnComplete) {
    co_await engine::WaitUntil([this] { return isBackendInitialized && db().IsReady(); });
    auto wait = std::make_shared<WaitForTaskCompletion>(
        this, db().GetDocumentAsync(GetDocumentReference(rankCollectionName, rankDocName)));
    // The raw pointer stays valid during the wait because the shared pointer lives in this
    // coroutine's frame.
    WaitForTaskCompletion* waiting = wait.get();
    co_await engine::WaitWhile([waiting] { return waiting->keepWaiting(); });
    if (wait->task->IsFaulted()) {
        engine::Log::Error(std::string(LOG_PREFIX) + "the ranking could not be read");
        co_return;
    }
    const platform::DocumentSnapshot snapshot = wait->task->Result();
    // A missing document is told apart from an empty ranking: the first gives no list, while a
    // document without usable fields gives a list of size zero.
    if (!snapshot.exists) {
        OnComplete(std::nullopt);
        co_return;
    }
    OnComplete(RankingFromFields(snapshot.ToDictionary()));
}

void CloudStoreManager::LogWinLeaderBoard() {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    StartCoroutine(
        WriteDocWithtransaction(GetDocumentReference(rankCollectionName, rankDocName), 1, {data->countryCode}));
}

engine::Routine CloudStoreManager::WriteDocWithtransaction(platform::DocumentReference doc, int addValue,
                                                           std::vector<std::string> keys) {
    auto wait = std::make_shared<WaitForTaskCompletion>(
        this, db().RunTransactionAsync(doc, [addValue, keys](bool, platform::DocumentFields& fields) {
            // Works on the fields the transaction hands in and captures by copy, so it does not
            // depend on this frame. With addValue 1, "41" becomes "42", and an absent or
            // non-numeric field becomes "1". A key listed twice is raised twice.
            for (const auto& key : keys) {
                auto field = fields.find(key);
                std::optional<int64_t> current = field == fields.end() ? std::nullopt : ParseInt64(field->second);
                fields[key] = std::to_string(current ? *current + addValue : addValue);
            }
            return true;
        }));
    WaitForTaskCompletion* waiting = wait.get();
    co_await engine::WaitWhile([waiting] { return waiting->keepWaiting(); });
    if (wait->task->IsFaulted())
        engine::Log::Warning(std::string(LOG_PREFIX) + "the transaction failed");
    else
        engine::Log::Info(std::string(LOG_PREFIX) + "the transaction succeeded");
}

engine::Routine CloudStoreManager::WriteDoc(platform::DocumentReference doc, platform::DocumentFields data) {
    auto wait = std::make_shared<WaitForTaskCompletion>(this, db().SetDocumentAsync(doc, data));
    WaitForTaskCompletion* waiting = wait.get();
    co_await engine::WaitWhile([waiting] { return waiting->keepWaiting(); });
    engine::Log::Info(std::string(LOG_PREFIX) +
                      (wait->task->IsFaulted() ? "writing the document failed" : "document written"));
}

engine::Routine CloudStoreManager::CheckDocumnet(std::string CollectionName, std::string levelPath, bool) {
    m_LoadDocStatus = LoadDocStatus::Loading;
    auto wait = std::make_shared<WaitForTaskCompletion>(
        this, db().GetDocumentAsync(GetDocumentReference(CollectionName, levelPath)));
    WaitForTaskCompletion* waiting = wait.get();
    co_await engine::WaitWhile([waiting] { return waiting->keepWaiting(); });
    // A failed read says nothing about whether the document exists, so nothing is created then.
    // The status still moves to EndLoading, which means the check is over, not that a document is
    // there.
    if (!wait->task->IsFaulted() && !wait->task->Result().exists) co_await AddNewDocument(CollectionName, levelPath);
    m_LoadDocStatus = LoadDocStatus::EndLoading;
}

engine::Routine CloudStoreManager::AddNewDocument(std::string CollectionName, std::string levelPath) {
    auto wait = std::make_shared<WaitForTaskCompletion>(
        this, db().GetDocumentAsync(GetDocumentReference(CollectionName, levelPath)));
    WaitForTaskCompletion* waiting = wait.get();
    co_await engine::WaitWhile([waiting] { return waiting->keepWaiting(); });
    // Existence is read again here, so a direct call to this method also leaves a document it
    // finds alone instead of writing empty fields over it.
    if (!wait->task->IsFaulted() && !wait->task->Result().exists)
        co_await WriteDoc(GetDocumentReference(CollectionName, levelPath), {});
}
