/*
 * Takes one picture of the level step in play and then moves the game forward. Update waits for a
 * loaded level and a save record, CaptureScreenshot puts disturbing popups out of view, and the
 * Capture routine lets the scene settle, writes the PNG and advances. The save record's
 * isNextLevel flag tells the two steps apart, both for the file name and for the way on.
 */
#include "screens/game/TakeScreenShotLevel.h"

#include <filesystem>

#include "board/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/UIManager.h"
#include "board/GameScene.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBoosterUI.h"
#include "screens/game/PopupRating.h"
#include "screens/game/PopupWarning.h"

void TakeScreenShotLevel::Awake() { instance = this; }

void TakeScreenShotLevel::Start() {
    gravityBefore = engine::Physics2D::gravity;
    // Tells OnDestroy that gravityBefore holds a real value; if Start never ran, the global
    // gravity is left alone.
    gravityKept = true;
    engine::Physics2D::gravity = engine::Vector2(0, 0);
}

void TakeScreenShotLevel::OnDestroy() {
    // Mended: the zero gravity is this scene's only; the next scene gets the gravity it had.
    if (gravityKept) engine::Physics2D::gravity = gravityBefore;
    // A newer component may already have taken over the static reference, so only its own entry is
    // cleared.
    if (instance.get() == this) instance.reset();
}

void TakeScreenShotLevel::Update() {
    if (!autoCapture || captureStarted) return;
    LevelManager* manager = LevelManager::Peek();
    const DataManager::Data* save = DataManager::Record();
    if (!manager || !manager->currentLevel || !save) return;
    // Set before the routine starts, or every later frame would launch another capture.
    captureStarted = true;
    // The stored level counts from 0 and the file name from 1: level 4 with isNextLevel set
    // becomes level 5, step 2.
    CaptureScreenshot(save->level + 1, save->isNextLevel ? 2 : 1);
}

void TakeScreenShotLevel::CaptureScreenshot(int level, int step) {
    if (FormGame* form = FormGame::Current()) {
        auto hide = [](engine::Component* popup) {
            if (!popup) return;
            // The popup is shrunk to nothing and moved, not deactivated, so its object stays
            // active.
            popup->transform()->SetLocalScale(engine::Vector3::zero());
            popup->transform()->SetLocalPosition({100, 100, 0});
        };
        hide(form->popupStartBooster.get());
        hide(form->popupWarning.get());
        hide(form->popupRating.get());
    }
    StartCoroutine(Capture(level, step));
}

engine::Routine TakeScreenShotLevel::Capture(int level, int step) {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(1);
    CaptureScreenshot2(level, step);
    co_await engine::WaitForSeconds(1);
    DataManager::Data* save = DataManager::Record();
    if (!save) co_return;
    // The record is read again after the waits, and its flag, not the step argument, decides how
    // to go on.
    if (!save->isNextLevel) {
        if (LevelManager* manager = LevelManager::Get()) manager->Victory();
        co_await engine::WaitForSeconds(1);
        co_return;
    }
    // Clearing the flag together with raising the level makes the reloaded scene begin the next
    // level at step 1.
    save->isNextLevel = false;
    save->level += 1;
    if (DataManager* data = DataManager::Get()) data->SaveData();
    UIManager::GoToScene(GameScene::BUILD_INDEX);
}

std::string TakeScreenShotLevel::ShotPath(int level, int step) const {
    std::filesystem::path folder = std::filesystem::path(rootFolder) / screenshotFolder;
    return (folder / ("level_" + std::to_string(level) + "_step" + std::to_string(step) + ".png")).string();
}

std::string TakeScreenShotLevel::CaptureScreenshot2(int level, int step) {
    if (FormGame* form = FormGame::Current()) form->PauseGame();
    // Must come before ShotPath, which builds the path from this field. Level 5, step 2 gives
    // Screenshots/Step2/level_5_step2.png under rootFolder.
    screenshotFolder = step == 1 ? "Screenshots/Step1" : "Screenshots/Step2";
    std::string path = ShotPath(level, step);
    std::error_code ec;
    // The error code overload does not throw on a file system error; a folder that could not be
    // made shows up as a failed SavePng below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    engine::OffscreenTarget target(engine::Renderer::screenWidth(), engine::Renderer::screenHeight());
    if (!target.ok()) {
        engine::Log::Warning("Screenshots: no offscreen renderer; " + path + " not written");
        return {};
    }
    target.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor());
    if (!target.SavePng(path)) {
        engine::Log::Warning("Screenshots: cannot write " + path);
        return {};
    }
    return path;
}
