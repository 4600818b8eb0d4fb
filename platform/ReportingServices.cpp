/*
 * Hands out the process's reporting services from one static set of shared pointers. Analytics,
 * attribution and the services check go through LocalUnlessSet with a local type to fall back on.
 * The database and the document store are also compared with the current data folder or settings
 * at each call and rebuilt when these differ, unless a setter put in an instance of its own.
 */
#include "platform/ReportingServices.h"

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "platform/CloudDocumentStore.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalAttribution.h"
#include "platform/LocalServicesCheck.h"
#include "platform/DatabaseStore.h"
#include "platform/RealtimeDatabase.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {

struct Services {
    std::shared_ptr<IAnalytics> analytics;
    std::shared_ptr<IAttribution> attribution;
    std::shared_ptr<IServicesCheck> servicesCheck;
    std::shared_ptr<RealtimeDatabase> database;
    // Set while the database came from SetDatabase; Database then returns it without looking at
    // the settings.
    bool databaseScripted = false;
    std::shared_ptr<CloudDocumentStore> documents;
    bool documentsScripted = false;
};

Services& S() {
    static Services s;
    return s;
}

std::string DatabaseFilePath() {
    return engine::Application::persistentDataPath() + "/" + RealtimeDatabase::FILE;
}

}  // namespace

IAnalytics& ReportingServices::Analytics() { return LocalUnlessSet<LocalAnalytics>(S().analytics); }
IAttribution& ReportingServices::Attribution() { return LocalUnlessSet<LocalAttribution>(S().attribution); }
IServicesCheck& ReportingServices::ServicesCheck() { return LocalUnlessSet<LocalServicesCheck>(S().servicesCheck); }

RealtimeDatabase& ReportingServices::Database() {
    auto& s = S();
    if (s.database && s.databaseScripted) return *s.database;
    // Made afresh when the data folder or the settings now name another store.
    auto store = RealtimeDatabase::StoreFromSettings(DatabaseFilePath());
    // A store is made at every call just to compare identities, and is dropped when they match. On
    // a mismatch this holder lets go of the old database, so don't keep the returned reference
    // across calls.
    if (!s.database || s.database->Identity() != store->Identity())
        s.database = std::make_shared<RealtimeDatabase>(std::move(store));
    return *s.database;
}

CloudDocumentStore& ReportingServices::Documents() {
    auto& s = S();
    const std::string path = engine::Application::persistentDataPath() + "/" + CloudDocumentStore::FILE;
    // An instance that was put in is kept whatever its path; one made here is replaced once the
    // data folder changes.
    if (!s.documents || (!s.documentsScripted && s.documents->FilePath() != path))
        s.documents = std::make_shared<CloudDocumentStore>(
            path, engine::Assets::ReadText(CloudDocumentStore::SHIPPED).value_or(""));
    return *s.documents;
}

void ReportingServices::SetAnalytics(std::shared_ptr<IAnalytics> service) { S().analytics = std::move(service); }
void ReportingServices::SetAttribution(std::shared_ptr<IAttribution> service) {
    S().attribution = std::move(service);
}
void ReportingServices::SetServicesCheck(std::shared_ptr<IServicesCheck> service) {
    S().servicesCheck = std::move(service);
}
void ReportingServices::SetDatabase(std::shared_ptr<RealtimeDatabase> database) {
    // The flag has to be taken before the move, which leaves the parameter null. Passing null
    // clears the flag, so the next Database call builds from the settings again.
    S().databaseScripted = database != nullptr;
    S().database = std::move(database);
}

void ReportingServices::SetDocuments(std::shared_ptr<CloudDocumentStore> documents) {
    S().documentsScripted = documents != nullptr;
    S().documents = std::move(documents);
}

// Empties every slot and both flags; replacements are made only when an accessor is next called.
void ReportingServices::UseLocal() {
    auto& s = S();
    s.analytics.reset();
    s.attribution.reset();
    s.servicesCheck.reset();
    s.database.reset();
    s.databaseScripted = false;
    s.documents.reset();
    s.documentsScripted = false;
}

}  // namespace platform
