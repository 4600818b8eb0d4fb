/*
 * Adds each impression to a saved total and reports when that total reaches the next threshold.
 * UpdateThres checks the input and the saved values before use, and passes at most one threshold
 * per call. After the last threshold both total and index return to 0 and a new cycle begins.
 */
#include "services/AdRevenueThresholds.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "services/BackendManager.h"

void AdRevenueThresholds::UpdateThres(double value) {
    DataManager::Data* record = DataManager::Record();
    const GameConfig* config = GameConfig::Get();
    if (!record || !config) {
        engine::Log::Error("Revenue Error: no save record or tuning values; revenue not counted");
        return;
    }
    if (!std::isfinite(value) || value < 0) {
        engine::Log::Error("Revenue Error: impression revenue " + std::to_string(value) + " ignored");
        return;
    }
    auto& data = *record;
    const auto& thresholds = config->allThres;
    // A NaN total would fail the < comparison below and pass as a crossing on every call.
    if (!std::isfinite(data.totalRevenue) || data.totalRevenue < 0) {
        engine::Log::Error("Revenue Error: the saved revenue total was not a number of 0 or more; counting from 0");
        data.totalRevenue = 0;
    }
    data.totalRevenue += static_cast<float>(value);
    if (thresholds.empty()) return;
    if (data.currentThres < 0 || data.currentThres >= static_cast<int>(thresholds.size())) {
        engine::Log::Warning("Revenue: the saved threshold index " + std::to_string(data.currentThres) +
                             " is outside the list; the cycle starts again");
        data.currentThres = 0;
        // The new cycle starts with this impression alone, dropping the older total.
        data.totalRevenue = static_cast<float>(value);
    }
    if (data.totalRevenue < thresholds[data.currentThres]) return;
    // Sent before the index moves on, since LogFbThres reads currentThres as the last one to send.
    // With thresholds 1 and 3, a total of 1.2 sends 1; reaching 3 later sends 1 and 3, then the
    // cycle resets.
    LogFbThres();
    data.currentThres += 1;
    if (data.currentThres >= static_cast<int>(thresholds.size())) {
        data.totalRevenue = 0;
        data.currentThres = 0;
    }
}

void AdRevenueThresholds::LogFbThres() {
    const DataManager::Data* data = DataManager::Record();
    const GameConfig* config = GameConfig::Get();
    BackendManager* backend = BackendManager::Get();
    if (!data || !config || !backend) return;
    const auto& thresholds = config->allThres;
    const int last = data->currentThres;
    for (int i = 0; i <= last && i < static_cast<int>(thresholds.size()); ++i) backend->fb_thres(thresholds[i]);
}
