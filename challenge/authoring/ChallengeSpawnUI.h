#pragma once

#include "engine/core/GameObject.h"
#include "foundation/SingletonComponent.h"

// The authoring tool's buttons: build, clear, and show or hide the sample grid.
class ChallengeSpawnUI : public SingletonComponent<ChallengeSpawnUI> {
public:
    bool isSample = true;  // the sample grid is shown
    engine::Ref<engine::GameObject> sampleHolder;

    void Spawn();
    void Clear();
    void Sample();
};
