/*
 * Builds the loading canvas in code and moves its bar from empty to full on a timer, then asks for
 * the Home scene. Create makes the pictures and texts and stores the fill and the percent text on
 * the component. Start then drives both through SetProgress, either from a tween or, without a
 * duration, in one step. The bar therefore shows elapsed time and not work done.
 */
#include "screens/loading/FormLoading.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/UIManager.h"
#include "screens/home/PopupSetting.h"

namespace {

constexpr engine::Color BACKDROP_TOP(0.16f, 0.31f, 0.42f, 1);
constexpr engine::Color BACKDROP_GLOW(0.45f, 0.62f, 0.62f, 0.55f);
constexpr engine::Color TRACK(0.09f, 0.13f, 0.22f, 0.9f);
constexpr engine::Color TRACK_BORDER(0.04f, 0.06f, 0.12f, 1);
constexpr engine::Color PLANK_ORANGE(0.93f, 0.6f, 0.3f, 1);
constexpr engine::Color PLANK_BLUE(0.36f, 0.58f, 0.86f, 1);
constexpr engine::Color PLANK_GREEN(0.45f, 0.72f, 0.36f, 1);
// The fill and the percent text share this size. The track adds 20 both ways, 780 by 84, which
// leaves a rim of 10 around the fill.
constexpr float BAR_WIDTH = 760;
constexpr float BAR_HEIGHT = 64;

// A quick start that slows near the end, as a loading bar the player trusts.
float DefaultLoadingCurve(float t) { return 1.0f - std::pow(1.0f - t, 2.2f); }

// A corner radius of half the height gives the plank round ends. The screws are children of the
// plank, so they turn with its angle.
engine::Image* Plank(engine::Transform* parent, const std::string& name, engine::Vector2 position,
                     engine::Vector2 size, engine::Color color, float angle) {
    auto* plank = engine::UIFactory::CreateImage(parent, name, position, size, color, size.y / 2);
    plank->SetSprite(engine::Sprites::Get("wood"));
    plank->borderColor = engine::UIStyle::Darker(color, 0.75f);
    plank->borderWidth = 6;
    plank->shadowColor = engine::UIStyle::PANEL_SHADOW;
    plank->raycastTarget = false;
    plank->transform()->SetLocalEulerAngles({0, 0, angle});
    // Puts the screws at the centres of the round ends. A plank of 560 by 120 gives 280 - 60 =
    // 220, so they sit at -220 and 220, each 74.4 across.
    float inset = size.x / 2 - size.y / 2;
    for (float x : {-inset, inset}) {
        auto* screw = engine::UIFactory::CreateImage(plank->transform(), "Screw", {x, 0}, {size.y * 0.62f, size.y * 0.62f});
        screw->SetSprite(engine::Sprites::Get("screw"));
        screw->raycastTarget = false;
    }
    return plank;
}

}  // namespace

FormLoading* FormLoading::Create() {
    // Has to run before the "loading" text is looked up below, or that label would miss the
    // language saved in an earlier run.
    PopupSetting::ApplySavedLanguage();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("LoadingCanvas", UIManager::LOADING_ORDER);
    engine::Transform* root = canvas->transform();
    auto* form = canvas->gameObject()->AddComponent<FormLoading>();
    // The curve runs ahead of the clock: halfway through the time it gives 1 - 0.5^2.2, about
    // 0.78, so the bar already reads 78%. The last fifth of the bar takes nearly half the time.
    form->loadingCurve = DefaultLoadingCurve;

    auto* backdrop = engine::UIFactory::CreateImage(root, "Backdrop", {}, {}, BACKDROP_TOP);
    // The image is made without a size; stretching it to the root is what makes it cover the
    // screen.
    backdrop->rectTransform()->Stretch();
    backdrop->raycastTarget = false;
    auto* glow = engine::UIFactory::CreateImage(root, "Glow", {0, -700}, {1800, 1400}, BACKDROP_GLOW);
    glow->SetSprite(engine::Sprites::Get("soft_circle"));
    glow->raycastTarget = false;

    engine::RectTransform* logo = engine::UIFactory::CreateRect(root, "Logo", {0, 330}, {900, 560});
    Plank(logo->transform(), "PlankGreen", {-120, -40}, {560, 120}, PLANK_GREEN, -28);
    Plank(logo->transform(), "PlankBlue", {170, 10}, {460, 120}, PLANK_BLUE, 62);
    Plank(logo->transform(), "PlankOrange", {0, 150}, {700, 130}, PLANK_ORANGE, 0);

    auto* title = engine::UIFactory::CreateText(root, "Title", "Plankora", 150, {0, -110}, {1000, 200},
                                                engine::UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
    title->shadowColor = engine::Color(0.03f, 0.05f, 0.1f, 0.55f);
    title->shadowOffset = {0, -10};
    auto* tagline = engine::UIFactory::CreateText(root, "Tagline", "Unscrew. Drop. Relax.", 46, {0, -230},
                                                  {1000, 70}, engine::Color(1, 1, 1, 0.8f));
    tagline->raycastTarget = false;

    auto* track = engine::UIFactory::CreateImage(root, "BarTrack", {0, -620}, {BAR_WIDTH + 20, BAR_HEIGHT + 20}, TRACK,
                                                 (BAR_HEIGHT + 20) / 2);
    track->borderColor = TRACK_BORDER;
    track->borderWidth = 4;
    track->shadowColor = engine::UIStyle::PANEL_SHADOW;
    track->raycastTarget = false;
    auto* fill = engine::UIFactory::CreateImage(track->transform(), "Fill", {}, {BAR_WIDTH, BAR_HEIGHT},
                                                engine::UIStyle::ACCENT, BAR_HEIGHT / 2);
    // The image keeps its full size of 760 by 64, and fillAmount decides how much of it shows,
    // starting from the left edge.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = static_cast<int>(engine::Image::FillOrigin::Left);
    fill->fillAmount = 0;
    fill->borderColor = engine::UIStyle::Darker(engine::UIStyle::ACCENT, 0.8f);
    fill->borderWidth = 3;
    fill->raycastTarget = false;
    form->fillImage = fill;

    auto* label = engine::UIFactory::CreateText(root, "LoadingText", engine::Localization::Get("loading"), 44,
                                                {0, -530}, {800, 70}, engine::UIStyle::TEXT_LIGHT,
                                                engine::TextAnchor::MiddleCenter, true);
    label->raycastTarget = false;
    // Belongs to the track and not to the fill, and is made after the fill so that the number lies
    // over it.
    auto* percent = engine::UIFactory::CreateText(track->transform(), "Percent", "0%", 38, {}, {BAR_WIDTH, BAR_HEIGHT},
                                                  engine::UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
    percent->shadowColor = engine::UIStyle::TEXT_SHADOW;
    percent->raycastTarget = false;
    form->percentText = percent;
    return form;
}

void FormLoading::SetProgress(float amount) {
    if (fillImage) fillImage->SetFillAmount(amount);
    if (percentText) percentText->SetText(std::to_string(static_cast<int>(std::lround(amount * 100))) + "%");
}

void FormLoading::Start() {
    // Shared by the timed and the immediate path. It sets the bar to full itself, since the
    // immediate path has no tween to do so.
    auto finish = [this] {
        SetProgress(1);
        // The flag is cleared before the scene change is requested. With no data record the step
        // is skipped and the change still goes ahead.
        if (DataManager::Data* data = DataManager::Record(); data && data->isFirstStart) data->isFirstStart = false;
        if (UIManager* ui = UIManager::Get()) ui->ChangeScene(Scene::Home);
        else engine::Log::Warning("FormLoading: no UIManager, staying on the loading screen");
    };
    SetProgress(0);
    // A zero or negative duration goes Home straight from Start, without creating a tween.
    if (loadDuration <= 0) {
        finish();
        return;
    }
    auto handle = engine::Tween::Value<float>(this, 0.0f, 1.0f, loadDuration, [this](float v) { SetProgress(v); });
    if (loadingCurve) handle.SetEase(loadingCurve);
    else handle.SetEase(engine::Ease::Linear);
    // The scene change hangs on the tween's completion, so loadDuration is also the least time
    // this screen stays up.
    handle.OnComplete(finish);
}
