/*
 * Drives the real game without a window: it loads a board into the game scene, taps holes through
 * injected pointer input and steps fixed frames until the plates rest. Load comes first, since it
 * records the hole count, plate radii and starting angles that later calls read. Play and Tap end
 * in Settle, which asks Moving after each frame whether the board is still busy. ReadState turns
 * the live holes and plates into the model's packed form, so that the two can be compared.
 */
#include "tools/levels/GameSession.h"

#include <algorithm>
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
#include "board/Screw_Hole.h"
#include "board/UndoManager.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

namespace levels {

namespace {

// Fetched anew on each use rather than stored, because Load opens the scene again; null when there
// is no level.
Level* Board() { return Level::Instance.get(); }

// Null for an index out of range as well as for an empty entry, so callers need one test only.
Hole* HoleAt(int index) {
    Level* level = Board();
    if (!level || index < 0 || index >= static_cast<int>(level->holes.size())) return nullptr;
    return level->holes[static_cast<size_t>(index)].get();
}

int HoldingPins(Iron& iron) {
    int n = 0;
    for (const auto& pin : iron.screws_holes) n += pin.hasScrew;
    return n;
}

// The search starts from 0, so the result is never above 0.
float LowestHole(Level& level) {
    float low = 0;
    for (auto& hole : level.holes)
        if (hole) low = std::min(low, hole->transform()->position().y);
    return low;
}

// A plate swinging, or a free plate still over the holes: the board is not settled yet.
bool Moving(Level& level, bool untilFallen, const std::vector<float>& radius) {
    float below = LowestHole(level) - 1;
    for (size_t i = 0; i < level.irons.size(); ++i) {
        Iron* iron = level.irons[i].get();
        if (!iron || iron->isTrigger || !iron->rb) continue;
        if (iron->rb->bodyType() == engine::RigidbodyType2D::Static) continue;
        // A plate without a screw is falling. FinishFalls waits for it in any case; between moves
        // it matters only while it can still cover a hole.
        if (HoldingPins(*iron) == 0) {
            if (untilFallen) return true;
            // Once all of it is below every hole it covers none of them any more.
            float reach = i < radius.size() ? radius[i] : 20.0f;
            // With the lowest hole at -8, `below` is -9, and a plate of radius 3 stops counting
            // once its origin is under -12.
            if (iron->transform()->position().y + reach < below) continue;
            return true;
        }
        // A held plate counts as resting only when both its speed and its spin are small.
        if (iron->rb->velocity().magnitude() > 0.03f || std::fabs(iron->rb->angularVelocity()) > 1.5f) return true;
    }
    return false;
}

}  // namespace

GameSession::GameSession(const std::string& dataDir) {
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.dataDir = dataDir;
    options.app.logToFile = false;
    started_ = engine::StartEngine(options);
    if (started_) engine::SceneManager::Register(GameScene::BUILD_INDEX, "Game", [] { GameScene::Build(); });
}

GameSession::~GameSession() {
    // The override is static and would outlive the session, so it is cleared before the engine
    // stops.
    LevelManager::boardOverride.reset();
    if (started_) engine::StopEngine();
}

void GameSession::Frame() {
    engine::Application::Step(FRAME);
    ++frames_;
}

bool GameSession::Load(const BoardData& board) {
    if (!started_) return false;
    // Set before the scene is loaded, so that it is in place when the scene is built.
    LevelManager::boardOverride = LevelPrefab::Make(board);
    engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
    Frame();
    Frame();
    Level* level = Board();
    // The name shows whether the level that came up is the requested board; boards sharing a name
    // cannot be told apart here.
    if (!level || level->boardName != board.name) return false;
    holeIds_.clear();
    // A missing hole still takes a place, which keeps indices in line with level->holes.
    for (auto& hole : level->holes) holeIds_.push_back(hole ? hole->id : -1);
    plateRadius_.clear();
    for (const auto& iron : board.irons) {
        float r = 0;
        // The scale is applied before measuring: point (3, 4) at scale (2, 1) lies about 7.2 from
        // the origin. The distance holds at any rotation of the plate.
        for (engine::Vector2 p : iron.outline) r = std::max(r, engine::Vector2(p.x * iron.scale.x, p.y * iron.scale.y).magnitude());
        plateRadius_.push_back(r);
    }
    startRotation_.clear();
    // Taken before settling, so a plate that swings while the board comes to rest shows up as
    // turned.
    for (auto& iron : level->irons) startRotation_.push_back(iron ? iron->transform()->eulerAngles().z : 0);
    Settle(false);
    return true;
}

// The quiet time must be unbroken, about 18 frames in a row; any movement sets it back to 0.
// MAX_SETTLE ends the wait for a board that keeps moving, and a win or a missing level ends it at
// once.
void GameSession::Settle(bool untilFallen) {
    float quiet = 0, elapsed = 0;
    while (elapsed < MAX_SETTLE && quiet < QUIET_TIME) {
        Frame();
        elapsed += FRAME;
        Level* level = Board();
        if (!level) return;
        if (LevelManager* manager = LevelManager::Peek(); manager && manager->isVictory) return;
        quiet = Moving(*level, untilFallen, plateRadius_) ? 0 : quiet + FRAME;
    }
}

bool GameSession::HasScrew(int hole) const {
    Hole* h = HoleAt(hole);
    return h && h->hasScrew;
}

bool GameSession::CanLift(int hole) const {
    Hole* h = HoleAt(hole);
    return h && h->hasScrew && !h->hasLock && h->screw && h->screw->CanPullUp();
}

// The hole's own flags are checked first; Level then decides from the hole's position.
bool GameSession::CanMoveInto(int hole) const {
    Hole* h = HoleAt(hole);
    if (!h || h->hasScrew || h->hasLock || h->hasAdsHole) return false;
    return Level::CanMoveInto(h->transform()->position());
}

bool GameSession::HoldsPlate(int hole) const {
    Hole* h = HoleAt(hole);
    Level* level = Board();
    if (!h || !h->hasScrew || !level) return false;
    for (auto& iron : level->irons) {
        if (!iron || iron->isTrigger) continue;
        for (const auto& pin : iron->screws_holes)
            if (pin.hasScrew && pin.hole.get() == h) return true;
    }
    return false;
}

// Moves are ordered by lifted hole, then by target: lifts 0 and 2 with targets 1 and 3 give 0>1,
// 0>3, 2>1, 2>3. GameMeasures compares this order with the model's.
std::vector<Move> GameSession::Moves() const {
    std::vector<Move> moves;
    std::vector<int> targets;
    for (int t = 0; t < holeCount(); ++t)
        if (CanMoveInto(t)) targets.push_back(t);
    for (int h = 0; h < holeCount(); ++h)
        if (CanLift(h))
            for (int t : targets) moves.push_back({h, t});
    return moves;
}

std::vector<Move> GameSession::UsefulMoves() const {
    std::vector<Move> moves = Moves();
    std::erase_if(moves, [this](const Move& m) { return !HoldsPlate(m.from); });
    return moves;
}

// Press and release are both queued before a single frame runs. Nothing is tapped when the hole or
// the camera is missing.
void GameSession::TapAt(int hole) {
    Hole* h = HoleAt(hole);
    engine::Camera* camera = engine::Camera::main();
    if (!h || !camera) return;
    engine::Vector3 screen = camera->WorldToScreenPoint(h->transform()->position());
    engine::Input::InjectPointerDown(screen.x, screen.y);
    engine::Input::InjectPointerUp(screen.x, screen.y);
    Frame();
}

void GameSession::Tap(int hole) {
    TapAt(hole);
    Settle(false);
}

// The first tap has to leave isClick set, or the second is not sent. Success is read from the move
// counter, which must have grown once the board has settled.
bool GameSession::Play(Move move) {
    int before = MoveCount();
    TapAt(move.from);
    GamePlay* play = GamePlay::Peek();
    if (!play || !play->isClick) return false;
    TapAt(move.to);
    Settle(false);
    return MoveCount() > before;
}

bool GameSession::FinishFalls() {
    Settle(true);
    // Gives the win flag up to three more frames to appear after the last plate is down.
    for (int k = 0; k < 3 && !Won(); ++k) Frame();
    return Won();
}

bool GameSession::Won() const {
    LevelManager* manager = LevelManager::Peek();
    return manager && manager->isVictory;
}

// A plate counts while at least one of its pins has a screw; a falling one no longer does.
int GameSession::PlatesLeft() const {
    Level* level = Board();
    if (!level) return 0;
    int left = 0;
    for (auto& iron : level->irons)
        if (iron && HoldingPins(*iron) > 0) ++left;
    return left;
}

int GameSession::MoveCount() const {
    UndoManager* undo = UndoManager::Ins();
    return undo ? undo->CurrentCoutMove() : 0;
}

// The signed turn between the two angles, or 0 for a plate that is missing or out of range.
float GameSession::PlateTurn(int plate) const {
    Level* level = Board();
    if (!level || plate < 0 || static_cast<size_t>(plate) >= level->irons.size() || !level->irons[static_cast<size_t>(plate)])
        return 0;
    return engine::Mathf::DeltaAngle(startRotation_[static_cast<size_t>(plate)],
                                     level->irons[static_cast<size_t>(plate)]->transform()->eulerAngles().z);
}

BoardState GameSession::ReadState(const BoardModel& model) const {
    BoardState s;
    Level* level = Board();
    if (!level) return s;
    // One bit per hole, so the mask has room for 64 holes.
    for (int h = 0; h < holeCount(); ++h)
        if (HasScrew(h)) s.screws |= 1ull << h;
    const BoardGeometry& g = model.geometry();
    for (size_t p = 0; p < level->irons.size() && p < g.plates.size(); ++p) {
        Iron* iron = level->irons[p].get();
        // Stays FALLEN for a plate that is gone or has no screw left in it.
        int status = BoardModel::FALLEN;
        int holding = iron ? HoldingPins(*iron) : 0;
        if (holding == 1) {
            int pin = iron->FindHoleHasScrew();
            Hole* pivot = iron->screws_holes[static_cast<size_t>(pin)].hole.get();
            float turned = engine::Mathf::DeltaAngle(startRotation_[p], iron->transform()->eulerAngles().z);
            const auto& pins = g.plates[p].pins;
            int k = -1;
            // The pivot is matched by hole, not by pin position, because the model's pin list is
            // indexed separately from the game's.
            for (size_t i = 0; i < pins.size(); ++i)
                if (HoleAt(pins[i]) == pivot) k = static_cast<int>(i);
            float reach = 0;
            for (Vector2 v : g.plates[p].start.outline) reach = std::max(reach, Vector2::Distance(v, pivot->transform()->position()));
            // Angle in radians times reach is the path of the plate's farthest point. A turn of 2
            // degrees at reach 5 moves it about 0.17, which is compared with twice IN_PLACE_SHIFT.
            bool inPlace = std::fabs(turned) * engine::Mathf::Deg2Rad * reach < 2 * BoardGeometry::IN_PLACE_SHIFT;
            // A swung plate is stored as its pivot's pin index plus one, so hanging from pin 2
            // gives 3. A pivot not found in the model's list reads as AT_START.
            status = inPlace || k < 0 ? BoardModel::AT_START : k + 1;
        } else if (holding > 1) {
            status = BoardModel::AT_START;
        }
        // Four bits per plate: status 3 for plate 2 is shifted by 8. The 64 bits hold 16 plates.
        s.plates |= static_cast<uint64_t>(status) << (p * 4);
        // Ice cracks are not read back: the model's own record of them is kept by the caller.
    }
    return s;
}

}  // namespace levels
