/*
 * Builds a level from pixel art by laying out one sample cell per pixel and then putting a
 * coloured hole on the opaque ones. The link between both steps is the index: GetPixels and
 * SpawnSampleHole both go bottom row first, left to right, so pixel k belongs to sample k. Palette
 * and holes accumulate in the members until ClearLevel empties them, so that has to run before a
 * rebuild.
 */
#include "challenge/authoring/ChallengeSpawn.h"

#include <algorithm>

#include "challenge/ChallengeHole.h"
#include "challenge/ChallengeLevel.h"
#include "challenge/authoring/ChallengeSampleHole.h"
#include "engine/core/Transform.h"

std::vector<uint32_t> ChallengeSpawn::GetPixels() const {
    std::vector<uint32_t> pixels;
    const int w = pixelArt.width, h = pixelArt.height;
    // A picture whose size does not match its pixel array yields an empty list, and Spawn then
    // places no holes.
    if (w <= 0 || h <= 0 || pixelArt.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return pixels;
    pixels.reserve(pixelArt.pixels.size());
    // Rows are turned over because the source starts at the top while the grid's row 0 is at the
    // bottom. A 2 by 2 picture stored as A B C D comes out as C D A B.
    for (int row = h - 1; row >= 0; --row)
        for (int column = 0; column < w; ++column)
            pixels.push_back(pixelArt.pixels[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(column)]);
    return pixels;
}

void ChallengeSpawn::Spawn() {
    for (auto& sample : allChallengeSampleHole)
        if (sample) engine::Destroy(sample->gameObject());
    allChallengeSampleHole.clear();
    SpawnSampleHole();

    const std::vector<uint32_t> pixels = GetPixels();
    for (size_t k = 0; k < pixels.size() && k < allChallengeSampleHole.size(); ++k) {
        const uint32_t color = pixels[k];
        // The lowest byte is alpha: fully transparent pixels get no hole and no palette number,
        // while any other alpha counts as opaque.
        if ((color & 0xFFu) == 0) continue;
        // Colours match on all 32 bits, alpha included. With red, blue, red the palette becomes
        // red, blue and the holes get numbers 0, 1, 0.
        auto known = std::find(allPixelColor.begin(), allPixelColor.end(), color);
        if (known == allPixelColor.end()) known = allPixelColor.insert(allPixelColor.end(), color);
        ChallengeSampleHole* sample = allChallengeSampleHole[k].get();
        engine::GameObject* go = engine::Instantiate(challengeHole, levelHoler.get());
        auto* hole = go ? go->GetComponent<ChallengeHole>() : nullptr;
        if (!hole || !sample) continue;
        go->transform()->SetPosition(sample->transform()->position());
        sample->currentHole = hole;
        allChallengeHoles.emplace_back(hole);
        if (currentChallengeLevel) currentChallengeLevel->allChallengeHoles.emplace_back(hole);
        hole->SetupChallengeHole(static_cast<int>(known - allPixelColor.begin()), engine::Color::FromRGBA(color));
    }
}

void ChallengeSpawn::SpawnSampleHole() {
    widthCount = pixelArt.width;
    heightCount = pixelArt.height;
    for (int i = 0; i < heightCount; ++i) {
        for (int j = 0; j < widthCount; ++j) {
            engine::GameObject* go = engine::Instantiate(challengeSampleHole, sampleHolder.get());
            auto* sample = go ? go->GetComponent<ChallengeSampleHole>() : nullptr;
            if (!sample) continue;
            go->transform()->SetPosition({static_cast<float>(j) * COLUMN_PITCH, static_cast<float>(i) * ROW_PITCH, 0});
            allChallengeSampleHole.emplace_back(sample);
        }
    }
    if (!currentChallengeLevel) return;
    // The level moves to the middle before holes are created under it; moving it later would carry
    // them off their pixels. With 11 columns x is 10 * 1.36 / 2 = 6.8, the position of the middle
    // column.
    currentChallengeLevel->transform()->SetPosition({static_cast<float>(widthCount - 1) * COLUMN_PITCH * 0.5f,
                                                     static_cast<float>(heightCount) * ROW_PITCH * 0.5f, 0});
    currentChallengeLevel->widthCount = static_cast<float>(widthCount) * WIDTH_FACTOR;
}

// Leaves the sample grid standing; Spawn replaces that itself.
void ChallengeSpawn::ClearLevel() {
    for (auto& hole : allChallengeHoles)
        if (hole) engine::Destroy(hole->gameObject());
    allPixelColor.clear();
    allChallengeHoles.clear();
    if (currentChallengeLevel) currentChallengeLevel->allChallengeHoles.clear();
}
