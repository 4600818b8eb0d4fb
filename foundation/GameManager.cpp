#include "foundation/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"

GameManager::GameManager() {
    isDontDestroy = true;
    datetimeCheat = engine::DateTime::FromParts(1970, 1, 1);
}

void GameManager::Start() {
    engine::Application::targetFrameRate = 60;
    auto* data = DataManager::instance.get();
    if (!data) {
        engine::Log::Error("Game Manager: no DataManager in the scene; the save record is not loaded");
        return;
    }
    data->StartData();
    data->dataSaved.rewardShareCount = 0;
    ResetTicketInfinity();
    if (auto* config = GameConfig::instance.get()) {
        config->SetupScrewSkinConfig();
        config->SetupDailyChallenge();
        config->SetupDayPlayed();
        config->SetupSkipAds();
    }
    countryData.clear();
    countryRecordsWinScore.clear();
    countryRecordsWinCount.clear();
    StartCoroutine(CheckTotalTimeBreakLater());
}

engine::Routine GameManager::CheckTotalTimeBreakLater() {
    co_await engine::WaitForSecondsRealtime(1);
    CheckTotalTimeBreak();
}

void GameManager::ResetTicketInfinity() {
    if (!DataManager::instance) return;
    auto& data = DataManager::instance->dataSaved;
    if (!data.ticketInfinity) return;
    data.ticketInfinity = false;
    if (data.ticket < 0) data.ticket = 0;
    data.ticket += 300;
}

engine::DateTime GameManager::GetTimeLocal() {
    if (GameConfig::instance && GameConfig::instance->isMkt) return engine::Clock::Device().Now();
    if (realtimeGetInternet <= 0 || !datetimeInternet) {
        // Once per run, not at every call: the clock is read every few seconds.
        if (!warnedNoNetworkTime) engine::Log::Error("Game Manager: no network time; the game clock uses the device clock");
        warnedNoNetworkTime = true;
        return engine::Clock::Device().Now();
    }
    const double now = engine::MonotonicSource::Current().Seconds();
    datetimeInternet = datetimeInternet->AddSeconds(now - realtimeGetInternet);
    realtimeGetInternet = now;
    return *datetimeInternet;
}

int GameManager::VipToday() {
    return GameConst::DaysSince1970(isOnTime ? GetTimeLocal() : engine::Clock::Device().Now());
}

bool GameManager::IsVipAvaiable(VipType type) {
    if (!DataManager::instance) return false;
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo) {
        if (vip.viptype != type) continue;
        if (vip.timeSub == 0) return false;
        return VipToday() < vip.timeEnd;
    }
    return false;
}

bool GameManager::IsStillVip() {
    if (!DataManager::instance) return false;
    const int today = VipToday();
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo)
        if (today < vip.timeEnd) return true;
    return false;
}

void GameManager::UpdateVipStatus() {
    if (!DataManager::instance) return;
    const int today = VipToday();
    for (auto& vip : DataManager::instance->dataSaved.listVipInfo) vip.remainDay = vip.timeEnd - today;
}

void GameManager::StartBreak() {
    if (DataManager::instance) DataManager::instance->dataSaved.timeStartBreak = GameConst::MinuteNow();
}

void GameManager::ResetBreakTime() { StartBreak(); }

int GameManager::TotalTimeBreak() const {
    if (!DataManager::instance) return 0;
    return GameConst::MinuteNow() - DataManager::instance->dataSaved.timeStartBreak;
}

void GameManager::CheckTotalTimeBreak() {
    totalTimeBreak = TotalTimeBreak();
    auto* config = GameConfig::instance.get();
    if (!config || config->timeBreakPeriod <= 5 || totalTimeBreak <= config->timeBreakPeriod) return;
    for (int step = 0; step < totalTimeBreak / config->timeBreakPeriod; ++step) FakeDataEventOnce();
    StartBreak();
}

void GameManager::FakeDataEventOnce() {
    auto* data = DataManager::instance.get();
    if (!data) return;
    if (data->dataSaved.isStartRace && !data->dataSaved.isFinishRace) data->FakeDataRace();
    if (data->dataSaved.isStartTour && !data->dataSaved.isFinishTour) data->FakeDataTour();
}
