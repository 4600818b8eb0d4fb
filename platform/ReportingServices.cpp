#include "platform/ReportingServices.h"

#include "engine/core/Application.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalAttribution.h"
#include "platform/LocalServicesCheck.h"
#include "platform/RealtimeDatabase.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {

struct Services {
    std::shared_ptr<IAnalytics> analytics;
    std::shared_ptr<IAttribution> attribution;
    std::shared_ptr<IServicesCheck> servicesCheck;
    std::shared_ptr<RealtimeDatabase> database;
    bool databaseScripted = false;
};

Services& S() {
    static Services s;
    return s;
}

std::string DatabasePath() {
    return engine::Application::persistentDataPath() + "/" + RealtimeDatabase::FILE;
}

}  // namespace

IAnalytics& ReportingServices::Analytics() { return LocalUnlessSet<LocalAnalytics>(S().analytics); }
IAttribution& ReportingServices::Attribution() { return LocalUnlessSet<LocalAttribution>(S().attribution); }
IServicesCheck& ReportingServices::ServicesCheck() { return LocalUnlessSet<LocalServicesCheck>(S().servicesCheck); }

RealtimeDatabase& ReportingServices::Database() {
    auto& s = S();
    if (!s.database || (!s.databaseScripted && s.database->FilePath() != DatabasePath()))
        s.database = std::make_shared<RealtimeDatabase>(DatabasePath());
    return *s.database;
}

void ReportingServices::SetAnalytics(std::shared_ptr<IAnalytics> service) { S().analytics = std::move(service); }
void ReportingServices::SetAttribution(std::shared_ptr<IAttribution> service) {
    S().attribution = std::move(service);
}
void ReportingServices::SetServicesCheck(std::shared_ptr<IServicesCheck> service) {
    S().servicesCheck = std::move(service);
}
void ReportingServices::SetDatabase(std::shared_ptr<RealtimeDatabase> database) {
    S().databaseScripted = database != nullptr;
    S().database = std::move(database);
}

void ReportingServices::UseLocal() {
    auto& s = S();
    s.analytics.reset();
    s.attribution.reset();
    s.servicesCheck.reset();
    s.database.reset();
    s.databaseScripted = false;
}

}  // namespace platform
