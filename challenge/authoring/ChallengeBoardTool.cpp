/*
 * Turns a picture file into a checked board record by running the authoring components once on
 * temporary objects. Build loads the picture, wires the objects together, triggers the spawn,
 * converts the level into a record and destroys the objects; Write adds saving as JSON. Failures
 * come back in Result::error with no board set.
 */
#include "challenge/authoring/ChallengeBoardTool.h"

#include <fstream>

#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengePieces.h"
#include "challenge/authoring/ChallengeSampleHole.h"
#include "challenge/authoring/ChallengeSpawn.h"
#include "challenge/authoring/ChallengeSpawnUI.h"
#include "challenge/authoring/PixelRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/PixelImage.h"

ChallengeBoardTool::Result ChallengeBoardTool::Build(const std::string& picturePath, const std::string& name) {
    Result result;
    std::optional<engine::TextureData> picture = engine::PixelImage::Load(picturePath);
    if (!picture) {
        result.error = "cannot read the picture " + picturePath;
        return result;
    }
    engine::GameObject* root = engine::GameObject::Create("ChallengeSpawnTool");
    // PixelRead takes a copy first; the picture is moved into the spawner further down and cannot
    // be read from here after that.
    root->AddComponent<PixelRead>()->img = *picture;
    engine::GameObject* samples = engine::GameObject::Create("SampleHolder", root->transform());
    engine::GameObject* levelObject = engine::GameObject::Create("ChallengeLevel", root->transform());
    auto* level = levelObject->AddComponent<ChallengeLevel>();
    level->challengeName = name;
    auto* spawn = root->AddComponent<ChallengeSpawn>();
    spawn->pixelArt = std::move(*picture);
    spawn->sampleHolder = samples->transform();
    spawn->levelHoler = levelObject->transform();
    spawn->challengeHole = ChallengePieces::HoleTemplate();
    spawn->challengeSampleHole = ChallengePieces::SampleHoleTemplate();
    spawn->currentChallengeLevel = level;
    auto* ui = root->AddComponent<ChallengeSpawnUI>();
    ui->sampleHolder = samples;

    // The button object reaches the spawner through ChallengeSpawn::Get(), so the spawner must be
    // added and fully wired before this call.
    ui->Spawn();
    result.paletteSize = static_cast<int>(spawn->allPixelColor.size());
    result.sampleHoles = static_cast<int>(spawn->allChallengeSampleHole.size());
    // The record and both counts are taken before the root is destroyed, since the level and its
    // holes go with it. The counts stay in the result even when the board is then refused.
    ChallengeBoardRecord board = ChallengeBoardFile::FromLevel(*level);
    engine::Destroy(root);
    if (std::string why = ChallengeBoardFile::Validate(board); !why.empty()) {
        result.error = picturePath + ": " + why;
        return result;
    }
    result.board = std::move(board);
    return result;
}

ChallengeBoardTool::Result ChallengeBoardTool::Write(const std::string& picturePath, const std::string& outPath,
                                                     const std::string& name) {
    Result result = Build(picturePath, name);
    if (!result.board) return result;
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    if (out) out << ChallengeBoardFile::ToJson(*result.board);
    // One test covers a file that would not open and a write that failed. The board is dropped
    // then, so a set board means that no failure was seen.
    if (!out) {
        result.error = "cannot write " + outPath;
        result.board.reset();
    }
    return result;
}
