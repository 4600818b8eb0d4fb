#pragma once

// The ad-revenue thresholds (AdRevenueThresholds, in the services layer) that DataManager::UpdateThres
// and DataManager::LogFbThres lead to; app/ plugs them into Seam<IAdRevenueThresholds>.
class IAdRevenueThresholds {
public:
    virtual ~IAdRevenueThresholds() = default;
    virtual void UpdateThres(float value) = 0;
    virtual void LogFbThres() = 0;
};
