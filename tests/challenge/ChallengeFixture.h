#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenge/ChallengeBoardFile.h"
#include "challenge/ChallengeGamePlay.h"
#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengeLevelManager.h"
#include "challenge/ChallengePieces.h"
#include "challenge/FormChallenge.h"
#include "challenge/PopupChallengeBooster.h"
#include "challenge/PopupChallengeLose.h"
#include "challenge/PopupChallengeTut.h"
#include "challenge/PopupChallengeWin.h"
#include "challenge/ChallengeMoves.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "foundation/GameManagerFixture.h"

// A Challenge scene without the rest of the game: the foundation managers, a camera, the board manager
// with the boards a test gives, the tap reader and the screen with its popups.
class ChallengeTest : public GameManagerTest {
protected:
    static constexpr engine::Color RED{0.9f, 0.2f, 0.2f, 1};
    static constexpr engine::Color BLUE{0.2f, 0.4f, 0.9f, 1};
    static constexpr engine::Color GREEN{0.2f, 0.8f, 0.3f, 1};

    // Holes in a row, one colour index each (0 red, 1 blue, 2 green).
    static ChallengeBoardRecord Row(const std::vector<int>& ids) {
        const engine::Color colors[] = {RED, BLUE, GREEN};
        ChallengeBoardRecord board;
        board.challengeName = "challenge_name_test";
        board.widthCount = static_cast<float>(ids.size()) * 1.4f;
        for (size_t i = 0; i < ids.size(); ++i)
            board.holes.push_back({{static_cast<float>(i) * ChallengePieces::PITCH_X -
                                        static_cast<float>(ids.size() - 1) * ChallengePieces::PITCH_X * 0.5f,
                                    0},
                                   ids[i],
                                   colors[ids[i] % 3]});
        return board;
    }

    // The foundation first (it loads the record), then the scene's objects, up to the end of their
    // first frame; the deal draws from `seed`.
    void StartScene(const std::vector<ChallengeBoardRecord>& boards, uint32_t seed = 1, bool seenTutorial = true) {
        PlaceCore();
        Frames(1);
        data->dataSaved.isTutChallenge = seenTutorial;
        engine::Renderer::SetScreenSize(1080, 1920);
        auto* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();
        auto* managerObject = engine::GameObject::Create("ChallengeLevelManager");
        manager = managerObject->AddComponent<ChallengeLevelManager>();
        for (const ChallengeBoardRecord& board : boards)
            manager->challengeLevelSO.allChallengeLevels.push_back(ChallengeBoardFile::MakePrefab(board));
        play = managerObject->AddComponent<ChallengeGamePlay>();
        form = FormChallenge::Create(manager);
        engine::Random::InitState(seed);
        Frames(1);
    }

    ChallengeLevel& Level() { return *manager->currentLevel; }
    ChallengeHole& Hole(size_t i) { return *Level().allChallengeHoles.at(i); }
    // The screw resting on a hole, or null.
    ChallengeScrew* ScrewOn(const ChallengeHole& hole) {
        for (auto& screw : Level().allScrews)
            if (screw && screw->currentChallengeHole.get() == &hole) return screw.get();
        return nullptr;
    }
    // A tap on the screen where a world point shows, read by the board at the next frame.
    void TapAt(engine::Vector3 world) {
        engine::Vector3 screen = camera->WorldToScreenPoint(world);
        engine::Input::InjectPointerDown(screen.x, screen.y);
        engine::Input::InjectPointerUp(screen.x, screen.y);
        Frames(2);
    }
    void TapHole(size_t i) { TapAt(Hole(i).transform()->position()); }
    // Plays the board to the end with taps, as a player sorting it would.
    void Solve() {
        for (int moves = 0; moves < 500; ++moves) {
            auto move = NextChallengeMove(Level());
            if (!move) return;
            TapAt(move->screw->transform()->position());
            Frames(20);
            TapAt(move->hole->transform()->position());
            Frames(60);
        }
        ADD_FAILURE() << "the board was not sorted in 500 moves";
    }

    engine::Camera* camera = nullptr;
    ChallengeLevelManager* manager = nullptr;
    ChallengeGamePlay* play = nullptr;
    FormChallenge* form = nullptr;
};
