#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "foundation/SingletonComponent.h"

namespace engine {
class Transform;
}  // namespace engine
class ChallengeHole;
class ChallengeLevel;
class ChallengeSampleHole;

// The board-authoring tool: lays a grid of sample holes over a piece of pixel art and places one
// coloured hole on every opaque pixel inside the level being authored, its colour numbered by first
// appearance.
class ChallengeSpawn : public SingletonComponent<ChallengeSpawn> {
public:
    static constexpr float COLUMN_PITCH = 1.36f;
    static constexpr float ROW_PITCH = 1.39f;
    static constexpr float WIDTH_FACTOR = 1.4f;

    int widthCount = 0;
    int heightCount = 0;
    engine::TextureData pixelArt;  // RGBA8, top row first
    engine::Ref<engine::Transform> sampleHolder;
    engine::Ref<engine::Transform> levelHoler;
    engine::Prefab challengeHole;        // the template of every created hole
    engine::Prefab challengeSampleHole;  // the template of every sample hole
    std::vector<engine::Ref<ChallengeHole>> allChallengeHoles;
    std::vector<engine::Ref<ChallengeSampleHole>> allChallengeSampleHole;
    std::vector<uint32_t> allPixelColor;  // the palette, 0xRRGGBBAA, in order of first appearance
    engine::Ref<ChallengeLevel> currentChallengeLevel;

    void Spawn();
    void SpawnSampleHole();
    void ClearLevel();

    // The picture's pixels as one array, bottom row first, each row left to right.
    std::vector<uint32_t> GetPixels() const;
};
