#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dispatch.h"
#include "platform/IAppOpenService.h"

namespace platform {

// Test double of the app-open ads service: loads answer on the next dispatcher drain (queued outcomes,
// then `fill`); a shown ad raises "opened" and stays up until the test closes or fails it.
class ScriptedAppOpenService : public IAppOpenService {
public:
    bool fill = true;
    bool holdLoads = false;  // loads wait for AnswerLoads
    bool openOnShow = true;  // Show raises the opened event
    void QueueLoadFailures(int count) { failures_.insert(failures_.end(), count, true); }

    void Initialize(InitCallback onReady) override;
    void Load(const std::string& adUnitId, Orientation orientation, LoadCallback onLoaded) override;
    void AnswerLoads();

    // The ad last shown: its close, its failure to open.
    bool CloseShown();
    bool FailShown(const std::string& error = "Failed to open");

    int initializeCount = 0;
    int showCount = 0;
    std::vector<double> loadTimes;  // engine::Time::time of each load request
    std::vector<std::string> loadUnits;

private:
    friend class ScriptedAppOpenAd;
    void Answer(LoadCallback onLoaded, const std::string& unit);

    std::deque<bool> failures_;
    std::vector<std::pair<std::string, LoadCallback>> held_;
    std::weak_ptr<AppOpenAd> shown_;
    engine::Liveness liveness_;
};

}  // namespace platform
