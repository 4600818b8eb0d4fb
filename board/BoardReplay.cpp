/*
 * Replays a list of taps against one board by starting the engine headless, loading the game scene
 * and stepping it with a fixed frame time. Play hands the board over through
 * LevelManager::boardOverride, then for each tap injects a press, steps until the plates rest and
 * reads the outcome from the level, move and screw state. ParseTaps supplies its input and the
 * ToJsonLine overloads turn its output into text. The engine, level and override are shared by the
 * whole process, so runs can't overlap.
 */
#include "board/BoardReplay.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "board/BoardData.h"
#include "board/GamePlay.h"
#include "board/GameScene.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/LevelPrefab.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

namespace {

using Json = nlohmann::json;

bool AnyPlateMoving(Level& level) {
    for (auto& iron : level.irons) {
        if (!iron || iron->isTrigger || !iron->rb) continue;
        if (iron->rb->bodyType() == engine::RigidbodyType2D::Static) continue;
        if (iron->rb->velocity().magnitude() > 0.05f || std::fabs(iron->rb->angularVelocity()) > 2.0f) return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<BoardReplay::Tap>> BoardReplay::ParseTaps(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    // The JSON library's assignment takes its argument by value, so the array is copied before
    // root gives up the object holding it.
    if (root.is_object() && root.contains("taps")) root = root["taps"];
    if (!root.is_array()) {
        error = "a tap list must be an array";
        return std::nullopt;
    }
    std::vector<Tap> taps;
    for (size_t i = 0; i < root.size(); ++i) {
        const Json& t = root[i];
        std::string where = "tap " + std::to_string(i);
        Tap tap;
        // A bare integer is a hole id, so [3] means the same as [{"hole": 3}]. When an object has
        // both a hole and coordinates, the hole wins. One bad entry refuses the whole list.
        if (t.is_number_integer()) {
            tap.hole = t.get<int>();
        } else if (t.is_object() && t.contains("hole")) {
            if (!t["hole"].is_number_integer()) {
                error = where + ": hole must be an integer id";
                return std::nullopt;
            }
            tap.hole = t["hole"].get<int>();
        } else if (t.is_object() && t.contains("x") && t.contains("y") && t["x"].is_number() && t["y"].is_number() &&
                   std::isfinite(t["x"].get<double>()) && std::isfinite(t["y"].get<double>())) {
            tap.point = {t["x"].get<float>(), t["y"].get<float>()};
        } else {
            error = where + ": needs a hole id or finite x and y";
            return std::nullopt;
        }
        taps.push_back(tap);
    }
    return taps;
}

BoardReplay::Result BoardReplay::Play(const BoardData& board, const std::vector<Tap>& taps, const std::string& dataDir,
                                      const std::function<void(const TapResult&)>& onTap) {
    Result result;
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.dataDir = dataDir;
    options.app.logToFile = false;
    if (!engine::StartEngine(options)) {
        result.error = "the engine did not start";
        return result;
    }
    engine::SceneManager::Register(GameScene::BUILD_INDEX, "Game", [] { GameScene::Build(); });
    // Set before the scene is loaded, so that the level is built from this board.
    LevelManager::boardOverride = LevelPrefab::Make(board);
    engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);

    auto frame = [&result] {
        engine::Application::Step(FRAME);
        ++result.frames;
    };
    // Time here is simulated, one FRAME per step. Any moving frame resets quiet to zero, so the
    // plates must rest for QUIET_TIME without a break: about 30 frames on a still board, and about
    // 600 at most on one that never rests. A win ends the wait early.
    auto settle = [&] {
        float quiet = 0, elapsed = 0;
        while (elapsed < MAX_SETTLE && quiet < QUIET_TIME) {
            frame();
            elapsed += FRAME;
            Level* level = Level::Instance.get();
            bool moving = level && AnyPlateMoving(*level);
            quiet = moving ? 0 : quiet + FRAME;
            if (LevelManager* manager = LevelManager::Peek(); manager && manager->isVictory) break;
        }
    };
    // The level is looked up only after two frames, leaving the requested scene load time to take
    // effect.
    frame();
    frame();
    Level* level = Level::Instance.get();
    if (!level) {
        result.error = "the board did not load";
        engine::StopEngine();
        return result;
    }
    result.started = true;
    // Plates may shift when the board first appears; the first tap waits for that to end.
    settle();
    for (size_t i = 0; i < taps.size(); ++i) {
        // Fetched again for each tap, since the frames stepped in between may have replaced or
        // removed the level.
        level = Level::Instance.get();
        if (!level) break;
        if (LevelManager* manager = LevelManager::Peek(); manager && manager->isVictory) break;
        TapResult tap;
        tap.tap = static_cast<int>(i);
        tap.hole = taps[i].hole;
        tap.point = taps[i].point;
        std::optional<engine::Vector2> tapped = TapOnScreen(taps[i]);
        if (!tapped) {
            result.error = "tap " + std::to_string(i) + ": the board has no hole " + std::to_string(*tap.hole);
            break;
        }
        tap.point = *tapped;
        // The injected press takes effect only once frames are stepped, so the results below must
        // be read after this call.
        settle();
        level = Level::Instance.get();
        if (LevelManager* manager = LevelManager::Peek()) tap.objectLeft = manager->objectLeft;
        tap.moveCount = UndoManager::Ins()->CurrentCoutMove();
        // Lists the plates flagged as fallen at this moment, not just those this tap released, so
        // the same id can appear in several results.
        if (level)
            for (auto& iron : level->irons)
                if (iron && iron->isTrigger) tap.fallen.push_back(iron->id);
        if (GamePlay* play = GamePlay::Peek(); play && play->isClick && play->currentScrew && play->currentScrew->hole)
            tap.lifted = play->currentScrew->hole->id;
        // The callback must come before the move below, which empties tap.
        if (onTap) onTap(tap);
        result.taps.push_back(std::move(tap));
    }
    // Gives the victory flag up to three more frames to appear after the last tap.
    for (int k = 0; k < 3; ++k) {
        LevelManager* manager = LevelManager::Peek();
        if (!manager || manager->isVictory) break;
        frame();
    }
    LevelManager* manager = LevelManager::Peek();
    // Read before the engine stops, while the manager can still be asked.
    result.won = manager && manager->isVictory;
    LevelManager::boardOverride.reset();
    engine::StopEngine();
    return result;
}

// Press and release are both queued without a frame between them; the caller has to step the
// engine for the board to react.
std::optional<engine::Vector2> BoardReplay::TapOnScreen(const Tap& tap) {
    Level* level = Level::Instance.get();
    engine::Camera* camera = engine::Camera::main();
    if (!level || !camera) return std::nullopt;
    engine::Vector2 point = tap.point;
    if (tap.hole) {
        bool found = false;
        // The loop doesn't stop at a match, so with duplicate ids the last hole is the one tapped.
        for (auto& hole : level->holes)
            if (hole && hole->id == *tap.hole) {
                point = hole->transform()->position();
                found = true;
            }
        if (!found) return std::nullopt;
    }
    engine::Vector3 screen = camera->WorldToScreenPoint({point.x, point.y, 0});
    engine::Input::InjectPointerDown(screen.x, screen.y);
    engine::Input::InjectPointerUp(screen.x, screen.y);
    return point;
}

// The hole and lifted keys are written as null when unset, so each line has the same keys. Dumping
// without an indent keeps it on one line.
std::string BoardReplay::ToJsonLine(const TapResult& tap) {
    Json j;
    j["tap"] = tap.tap;
    j["hole"] = tap.hole ? Json(*tap.hole) : Json(nullptr);
    j["x"] = tap.point.x;
    j["y"] = tap.point.y;
    j["moveCount"] = tap.moveCount;
    j["objectLeft"] = tap.objectLeft;
    j["fallen"] = tap.fallen;
    j["lifted"] = tap.lifted ? Json(*tap.lifted) : Json(nullptr);
    return j.dump();
}

std::string BoardReplay::ToJsonLine(const Result& result) {
    Json j;
    j["won"] = result.won;
    j["frames"] = result.frames;
    // The error key appears only when there is a message, so readers must treat it as optional.
    if (!result.error.empty()) j["error"] = result.error;
    return j.dump();
}
