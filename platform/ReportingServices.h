#pragma once

#include <memory>

namespace platform {

class IAnalytics;
class IAttribution;
class IServicesCheck;
class CloudDocumentStore;
class RealtimeDatabase;

// Where the game reaches the reporting services, the services' start-up check and the realtime
// database. Each starts as its desktop stand-in (JSON-line streams and a JSON tree in the data folder);
// tests put in a recorder or scripted double with the setter (nullptr restores the stand-in).
class ReportingServices {
public:
    static IAnalytics& Analytics();
    static IAttribution& Attribution();
    static IServicesCheck& ServicesCheck();
    // The database the settings choose (the file of the current data folder by default), made afresh
    // when the data folder or the chosen store changed.
    static RealtimeDatabase& Database();
    // The cloud document store of the current data folder, over the shipped documents.
    static CloudDocumentStore& Documents();

    static void SetAnalytics(std::shared_ptr<IAnalytics> service);
    static void SetAttribution(std::shared_ptr<IAttribution> service);
    static void SetServicesCheck(std::shared_ptr<IServicesCheck> service);
    static void SetDatabase(std::shared_ptr<RealtimeDatabase> database);
    static void SetDocuments(std::shared_ptr<CloudDocumentStore> documents);

    static void UseLocal();
};

}  // namespace platform
