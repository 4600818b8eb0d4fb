#pragma once

#include <memory>

#include "engine/core/Application.h"

namespace engine {

class OffscreenTarget;

// Draws every frame into a software surface (no display needed), for screenshots of headless runs.
class OffscreenModule : public EngineModule {
public:
    OffscreenModule(int width, int height);
    ~OffscreenModule() override;
    bool ok() const;
    void OnDraw() override;
    OffscreenTarget& target() { return *target_; }

private:
    std::unique_ptr<OffscreenTarget> target_;
};

}  // namespace engine
