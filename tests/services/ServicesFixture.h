#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/BuildFlavour.h"
#include "foundation/FoundationFixture.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingAttribution.h"
#include "platform/ReportingServices.h"
#include "platform/ScriptedServicesCheck.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"
#include "services/ServiceSeams.h"

// The foundation's headless application with the reporting services recorded, the services check held
// by the test, and a release build unless a test says otherwise.
class ServicesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        analytics = std::make_shared<platform::RecordingAnalytics>();
        attribution = std::make_shared<platform::RecordingAttribution>();
        check = std::make_shared<platform::ScriptedServicesCheck>();
        platform::ReportingServices::SetAnalytics(analytics);
        platform::ReportingServices::SetAttribution(attribution);
        platform::ReportingServices::SetServicesCheck(check);
        UseFlavour(BuildFlavour::RELEASE);
        PlugServiceSeams();
    }

    static void UseFlavour(const std::string& flavour) {
        engine::Settings::Set(BuildFlavour::SETTING, nlohmann::json(flavour).dump());
    }
    void UseRemote(const nlohmann::json& values) {
        const std::string path = root + "/remote.json";
        WriteFile(path, values.dump());
        engine::Settings::Set(platform::RemoteConfig::SOURCE_SETTING, nlohmann::json(path).dump());
    }
    static nlohmann::json Shipped() {
        return nlohmann::json::parse(ReadFile(std::string(PLANKORA_TEST_ASSETS) + "/remote_config.json"));
    }
    // The core managers, the ad gate and the backend manager, as the first scene places them.
    void PlaceAll() {
        PlaceCore();
        ads = Place<AdsManager>("AdsManager");
        backend = Place<BackendManager>("BackendManager");
    }
    // A save record loaded and a backend whose services are ready.
    void PlaceReady() {
        PlaceAll();
        Frames(1);  // the game manager's start loads the save record
        check->Finish(platform::IServicesCheck::AVAILABLE);
        RunFrames(3);
    }
    // Frames of 1/60 s with the remote-configuration file reads finished before each.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);
            Frames(1);
        }
    }
    DataManager::Data& Save() { return data->dataSaved; }

    std::shared_ptr<platform::RecordingAnalytics> analytics;
    std::shared_ptr<platform::RecordingAttribution> attribution;
    std::shared_ptr<platform::ScriptedServicesCheck> check;
    AdsManager* ads = nullptr;
    BackendManager* backend = nullptr;
};

// One expected record: name and parameters in order.
struct ExpectedEvent {
    std::string name;
    platform::ServiceParams parameters;
};

inline platform::ServiceParam T(const std::string& name, const std::string& value) {
    return platform::ServiceParam::Text(name, value);
}
inline platform::ServiceParam I(const std::string& name, int64_t value) {
    return platform::ServiceParam::Integer(name, value);
}
