/*
 * Brings the outside services up at start and passes control on to the work that depends on them.
 * The first instance claims Ins and plugs itself into the Seam; its start routine launches the
 * dependency check, waits for the answer held in the shared CheckState, then starts the remote
 * fetch, takes the database root and runs the country, leaderboard and event requests. A failed
 * check ends the routine early but still marks the configuration settled, so waiters are released.
 * The wait depends on the check clearing backendIniting on success and failure alike.
 */
#include "services/BackendManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "platform/IDeviceRegion.h"
#include "platform/IServicesCheck.h"
#include "platform/LocalDeviceRegion.h"
#include "platform/PlatformServices.h"
#include "platform/ReportingServices.h"
#include "foundation/Seam.h"

const std::array<const char*, 118> BackendManager::COUNTRY_CODES = {
    "MO", "CV", "SY", "CD", "ZM", "SO", "XK", "AL", "CY", "AM", "PA", "SV", "BA", "ME", "AF", "SN", "MD", "CI", "NI", "HN",
    "LT", "LY", "BO", "TN", "LK", "NG", "KE", "GT", "AZ", "UY", "IS", "LA", "TJ", "PS", "JM", "IR", "LV", "RE", "MK", "SI",
    "EE", "BH", "OM", "QA", "DO", "SK", "IE", "GE", "NO", "KH", "PR", "KW", "CR", "BD", "HK", "NZ", "CH", "SG", "NP", "VE",
    "FI", "AT", "AE", "HR", "DK", "JO", "SE", "MA", "RS", "KG", "MM", "EC", "AU", "PT", "BG", "BE", "IL", "ZA", "GR", "LB",
    "HU", "NL", "BY", "CZ", "UZ", "SA", "CA", "PH", "JP", "PE", "TW", "DZ", "KR", "KZ", "TH", "GB", "RO", "AR", "ES", "PK",
    "IT", "CO", "FR", "MY", "PL", "DE", "CL", "UA", "IQ", "VN", "EG", "ID", "US", "MX", "TR", "IN", "RU", "BR"};

BackendManager::BackendManager() { check->backendIniting = true; }

BackendManager::~BackendManager() = default;

bool BackendManager::BackendReady() const { return check->backendReady; }
bool BackendManager::BackendIniting() const { return check->backendIniting; }

void BackendManager::Awake() {
    // A second instance destroys its own game object and returns before touching Ins or the Seam,
    // so the first one stays registered.
    if (Ins && Ins.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Ins = this;
    Seam<IBackendManager>::Plug(this, this);
    check->backendIniting = true;
}

void BackendManager::Start() {
    if (Ins.get() == this) StartCoroutine(StartRoutine());
}

void BackendManager::Settle(const char* why) {
    // The first call wins: a repeated call neither logs again nor changes the flag.
    if (is_remote_config_settled) return;
    engine::Log::Warning(std::string("Backend: remote configuration settled without values (") + why +
                         "); waiting parts go on with their defaults");
    is_remote_config_settled = true;
}

engine::Routine BackendManager::StartRoutine() {
    CheckBackend();
    // CheckBackend clears backendIniting in its callback or, when the check cannot start, in its
    // catch block; without the latter this wait would not end.
    co_await engine::WaitUntil([this] { return !check->backendIniting; });
    if (!check->backendReady) {
        engine::Log::Error("Backend Error: the services are not available; no remote configuration this run");
        Settle("services unavailable");
        co_return;
    }
    try {
        platform::ReportingServices::ServicesCheck().SetDebugLogLevel();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Backend Error: log level: ") + e.what());
    }
    // The empty callback means the routine goes on at once, without waiting for the remote values.
    fetch([](bool) {});
    reference = platform::ReportingServices::Database().RootReference();
    Log1stOpenTable2();
    if (DataManager::Data* data = DataManager::Record()) {
        // The code names database nodes: only two letters are kept, anything else is asked of the device again.
        std::string saved = platform::LocalDeviceRegion::NormalizeRegion(data->countryCode);
        if (saved.empty() && !data->countryCode.empty())
            engine::Log::Warning("Backend: saved country code '" + data->countryCode + "' is not two letters; dropped");
        data->countryCode = saved;
        if (data->countryCode.empty()) {
            try {
                data->countryCode =
                    platform::LocalDeviceRegion::NormalizeRegion(platform::PlatformServices::DeviceRegion().GetRegion());
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("Backend Error: device region: ") + e.what());
            }
        }
        // If the region lookup threw, this copies an empty string and the country request below is
        // still made.
        countryCode = data->countryCode;
        FetchDataCountry();
        // An ID of zero or one character counts as not yet assigned, so both "" and "0" lead to
        // this call.
        if (data->userID.size() <= 1) UpdateUserDataBoard();
        if (data->isStartTour && !data->playerDataChanges.empty()) ChangeDataPlayerTour();
        if (data->isStartRace && !data->playerRaceDataChanges.empty()) ChangeDataPlayerTour();
    } else {
        engine::Log::Error("Backend Error: no save record at start; country and event work skipped");
        FetchDataCountry();
    }
}

void BackendManager::CheckBackend() {
    std::shared_ptr<CheckState> state = check;
    try {
        platform::ReportingServices::ServicesCheck().StartCheck([state](int status) {
            if (status == platform::IServicesCheck::AVAILABLE)
                state->backendReady = true;
            else
                engine::Log::Error("Backend Error: the services' dependency check answered status " +
                                   std::to_string(status));
            // Cleared after backendReady is stored: the start routine wakes on this flag and reads
            // the other straight away, so the reverse order could make a good answer look like a
            // failure.
            state->backendIniting = false;
        });
    } catch (const std::exception& e) {
        state->backendIniting = false;
        engine::Log::Error(std::string("Backend Error: the dependency check could not start: ") + e.what());
    }
}
