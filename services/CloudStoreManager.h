#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/CountryRecord.h"
#include "foundation/ManagerAccess.h"
#include "platform/CloudDocumentStore.h"

namespace engine {
class Routine;
}

// The game's client of the cloud document store: reads the country ranking document for the
// leaderboard. Kept across scenes; its routines poll the store's requests once per frame.
class CloudStoreManager : public engine::Component {
public:
    enum class LoadDocStatus { None = 0, Loading = 1, EndLoading = 2 };
    using OnCompleteRanking = std::function<void(std::optional<std::vector<CountryRecord>>)>;

    // A routine's wait for one store request: true while the request runs; the first look at it completed
    // clears the manager's m_OperationInProgress (a failed request's error is fetched and dropped).
    class WaitForTaskCompletion {
    public:
        WaitForTaskCompletion(CloudStoreManager* manager, std::shared_ptr<platform::DocumentTask> request);
        bool keepWaiting();

        std::shared_ptr<platform::DocumentTask> task;
        engine::Ref<CloudStoreManager> mainManager;
    };

    static inline engine::Ref<CloudStoreManager> instance;
    static CloudStoreManager* Instance() { return instance.get(); }
    static CloudStoreManager* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<CloudStoreManager>(instance, where);
    }

    bool m_OperationInProgress = false;
    LoadDocStatus m_LoadDocStatus = LoadDocStatus::None;
    std::string m_DeviceId;
    std::string rankCollectionName = "GameRank";
    std::string rankDocName = "Android";
    std::string databaseCollectionName = "androidDatabase";
    bool isBackendInitialized = false;

    void Awake() override;
    void Start() override;
    virtual void InitializeBackend();

    // Starts the ranking routine: OnComplete runs once on the main thread with the ranking sorted by
    // score, highest first, or with none when the document does not exist; not at all when the read fails.
    void GetRankingData(OnCompleteRanking OnComplete);
    platform::CloudDocumentStore& db() const;
    std::string GetCollectionReference(const std::string& collectionPath) const { return collectionPath; }
    // An empty id gives a fresh document with an id chosen by the store.
    platform::DocumentReference GetDocumentReference(const std::string& collectionPath,
                                                     const std::string& documentId) const;

    // Without callers in the game: the ranking's own incrementer and the create-if-missing check.
    void LogWinLeaderBoard();
    engine::Routine WriteDocWithtransaction(platform::DocumentReference doc, int addValue,
                                            std::vector<std::string> keys);
    engine::Routine WriteDoc(platform::DocumentReference doc, platform::DocumentFields data);
    engine::Routine CheckDocumnet(std::string CollectionName, std::string levelPath, bool createNew);
    engine::Routine AddNewDocument(std::string CollectionName, std::string levelPath);
    void HandleError(const std::exception&) {}

    // The ranking of a document's fields: each field one country; a field that is not a 32-bit integer is
    // left out (logged) and the others still count.
    static std::vector<CountryRecord> RankingFromFields(const std::map<std::string, std::string>& fields);

private:
    engine::Routine RankingRoutine(OnCompleteRanking OnComplete);
};
