/*
 * Turns the saved challenge number into a dealt board and runs what follows a win, a loss or a
 * request for the result picture. Start must find challengeLevelSO already filled; it instantiates
 * the board and lets ChallengeLevel deal, which reports back through Win. Win marks the calendar
 * cell and leads to the win popup, either directly or through OpenWinAfterDelay. The picture popup
 * receives a callback into that same delayed path.
 */
#include "challenge/ChallengeLevelManager.h"

#include <algorithm>
#include <cmath>

#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengePieces.h"
#include "challenge/FormChallenge.h"
#include "challenge/PopupChallengeSS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/SoundManager.h"
#include "services/AdsManager.h"

void ChallengeLevelManager::Start() {
    // A template that was set beforehand is kept; the standard screw fills in when there is none.
    if (!challengeScrew.build) challengeScrew = ChallengePieces::ScrewTemplate();
    DataManager::Data* save = DataManager::Record();
    const int wanted = save ? save->currentDailyChallenge : 0;
    const int index = challengeLevelSO.PlayableIndex(wanted);
    if (index < 0) return;
    // The record must name the board really played, because Win marks the cell at this index.
    if (index != wanted && save) save->currentDailyChallenge = index;
    engine::GameObject* board = engine::Instantiate(challengeLevelSO.At(index));
    currentLevel = board ? board->GetComponent<ChallengeLevel>() : nullptr;
    if (!currentLevel) {
        engine::Log::Error("ChallengeLevelManager: board " + std::to_string(index) + " has no ChallengeLevel");
        return;
    }
    // The deal can already call Win before this returns, so Win has to cope with a form that does
    // not exist yet.
    currentLevel->CheckAllScrews(challengeScrew);
}

void ChallengeLevelManager::Win() {
    if (isWin) return;
    // Set before the rest, so a repeated call cannot play the sound or open the popup twice.
    isWin = true;
    FormChallenge* form = FormChallenge::Current();
    if (form) form->PauseGame();
    SoundManager::Play(SOUND_TYPE::GAME_WIN);
    if (DataManager::Data* save = DataManager::Record()) {
        const int index = save->currentDailyChallenge;
        if (index >= 0 && index < static_cast<int>(save->allDailyChallengeStatus.size()))
            save->allDailyChallengeStatus[static_cast<size_t>(index)] = true;
        else
            engine::Log::Error("ChallengeLevelManager: no calendar cell " + std::to_string(index) + " to mark won");
    }
    if (winEffect) winEffect->SetActive(true);
    GameConfig* config = GameConfig::Get();
    // With ads skipped the popup opens at once, without the one second delay.
    if (config && config->canSkipAds) {
        if (form) form->OpenPopupWin();
        return;
    }
    OpenWinAfterDelay();
}

void ChallengeLevelManager::OpenWinAfterDelay() {
    // The form and the config are looked up again when the delay ends, so a form created meanwhile
    // is found and a changed canSkipAds counts.
    engine::Tween::DelayedCall(this, 1.0f, [] {
        // Shared by both branches: handed to the interstitial as its callback, or called directly
        // when there is no ad to show.
        auto open = [] {
            if (FormChallenge* form = FormChallenge::Current()) form->OpenPopupWin();
        };
        GameConfig* config = GameConfig::Get();
        AdsManager* ads = config && config->canSkipAds ? nullptr : AdsManager::Get();
        if (ads)
            ads->ShowInterstitial("win_challenge", open);
        else
            open();
    });
}

void ChallengeLevelManager::Lose() {
    FormChallenge* form = FormChallenge::Current();
    if (!form) return;
    form->PauseGame();
    form->OpenPopupLose();
}

void ChallengeLevelManager::ActiveCreateSS() { StartCoroutine(IECreateSS()); }

// Returns null when the size is not positive or the pixel count differs from width x height, so
// the row arithmetic below stays inside the buffer.
std::shared_ptr<engine::Sprite> ChallengeLevelManager::CropCapture(const engine::TextureData& capture) const {
    if (capture.width <= 0 || capture.height <= 0 ||
        capture.pixels.size() != static_cast<size_t>(capture.width) * static_cast<size_t>(capture.height))
        return nullptr;
    // Integer division: 1920 / 1080 is 1 and counts as wide, 1080 / 1920 is 0 and counts as tall.
    // A square capture is wide.
    const bool wide = capture.width / capture.height >= 1;
    const float factor = wide ? ratioHeightWide : ratioHeightTall;
    // A factor above 1 (or below 0) would read rows the capture does not have.
    const int height = std::clamp(static_cast<int>(std::lround(factor * static_cast<float>(capture.height))), 1,
                                  capture.height);
    // Written as a negated range so that a NaN factor, which fails both comparisons, is logged
    // too.
    if (!(factor > 0 && factor <= 1))
        engine::Log::Warning("ChallengeLevelManager: picture height factor " + std::to_string(factor) +
                             " kept inside the capture");
    // The kept rectangle starts at the capture's bottom edge; the pixels run from the top row.
    const size_t first = static_cast<size_t>(capture.height - height) * static_cast<size_t>(capture.width);
    std::vector<uint32_t> pixels(capture.pixels.begin() + static_cast<ptrdiff_t>(first), capture.pixels.end());
    engine::TextureId texture = engine::Textures::Create("challenge_result", capture.width, height, std::move(pixels));
    // The pivots are whole numbers held to 0 or 1, so the picture's pivot is one of its corners.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(capture.width), static_cast<float>(height)),
                                  engine::Vector2(static_cast<float>(std::clamp(pivotX, 0, 1)),
                                                  static_cast<float>(std::clamp(pivotY, 0, 1))));
}

engine::Routine ChallengeLevelManager::IECreateSS() {
    // Waiting until the frame is drawn lets the capture hold the finished image.
    co_await engine::WaitForEndOfFrame();
    std::shared_ptr<engine::Sprite> picture = CropCapture(engine::Screenshot::CaptureScreen());
    if (!picture) {
        engine::Log::Warning("ChallengeLevelManager: the screen could not be captured");
        co_return;
    }
    if (!popSS) co_return;
    popSS->gameObject()->SetActive(true);
    // The popup may keep the callback longer than this manager lives, so it holds a Ref and tests
    // it before use.
    engine::Ref<ChallengeLevelManager> self(this);
    popSS->Init(picture, [self] {
        if (self) self->OpenWinAfterDelay();
    });
}
