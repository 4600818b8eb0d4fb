/*
 * Links the flying reward tokens to the canvas, managers and screens around them. Build makes the
 * overlay with its inactive templates and the holder; FinishPoint then gives the place a token
 * should fly to, and PulseLater enlarges the icon it reaches. The remaining methods pass a request
 * on to a manager or to a screen looked up at call time, so nothing about the current screen is
 * stored here.
 */
#include "foundation/RewardFly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "foundation/GameManager.h"
#include "foundation/IBackendManager.h"
#include "foundation/ICurrencyCounters.h"
#include "foundation/IFormHome.h"
#include "foundation/Seam.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"

namespace {

engine::GameObject* MakeTemplate(engine::Transform* parent, const char* name, const char* sprite, engine::Color tint) {
    engine::Image* image = engine::UIFactory::CreateImage(parent, name, {0, 0}, {RewardFly::TOKEN_SIZE, RewardFly::TOKEN_SIZE}, tint);
    image->SetSprite(std::string(sprite));
    // Tokens must not catch touches meant for the buttons they fly over.
    image->raycastTarget = false;
    engine::GameObject* go = image->gameObject();
    // The template stays hidden.
    go->SetActive(false);
    return go;
}

}  // namespace

RewardFly::Objects RewardFly::Build() {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("FlyCanvas", FLY_CANVAS_ORDER);
    engine::GameObject* root = canvas->gameObject();
    // The canvas has to survive scene changes, because the templates and the holder are its
    // children and would go with it.
    engine::DontDestroyOnLoad(root);
    engine::Transform* rootTf = root->transform();
    Objects objects;
    objects.ticket = MakeTemplate(rootTf, "TicketToken", "icon/ticket", {1.0f, 0.78f, 0.25f, 1});
    objects.silverTicket = MakeTemplate(rootTf, "SilverTicketToken", "icon/ticket", {0.78f, 0.82f, 0.9f, 1});
    objects.goldenScrew = MakeTemplate(rootTf, "GoldenScrewToken", "screw", {1.0f, 0.84f, 0.3f, 1});
    objects.gold = MakeTemplate(rootTf, "GoldToken", "icon/coins", {1.0f, 0.75f, 0.1f, 1});
    objects.holder = engine::UIFactory::CreateRect(rootTf, GameManager::TICKET_HOLDER_NAME, {0, 0}, {0, 0})->transform();
    return objects;
}

void RewardFly::SetupSceneLooks() {
    if (UIManager* ui = UIManager::Get()) ui->SetupBackground();
    if (SoundManager* sound = SoundManager::Get()) sound->OnStart();
}

void RewardFly::ReportEarn(RewardType type, const std::string& placement, int value) {
    IBackendManager* backend = Seam<IBackendManager>::Get();
    if (!backend) return;
    switch (type) {
        case RewardType::TICKET: backend->ticket_earn(placement, value); break;
        case RewardType::SILVER_TICKET: backend->silver_ticket_earn(placement, value); break;
        case RewardType::GOLDEN_SCREW: backend->golden_screw_earn(placement, value); break;
        // The other kinds, such as TIME and GEM, have no earn event here and pass silently.
        default: break;
    }
}

void RewardFly::BlockInput() { UIManager::BlockInput(); }

void RewardFly::UnblockInput() { UIManager::UnblockInput(); }

void RewardFly::PlayRewardSound() {
    SoundManager::Play(SOUND_TYPE::REWARD);
}

void RewardFly::PulseLater(engine::Transform* icon, float delay, float factor) {
    if (!icon) return;
    // The icon may be destroyed during the delay, so the callback keeps a Ref and checks it
    // instead of holding the raw pointer.
    engine::Ref<engine::Transform> target(icon);
    engine::Tween::DelayedCall(icon, delay, [target, factor] {
        if (!target) return;
        // Nothing here scales the icon back. From 1.0 with a factor of 1.2 it ends at 1.2, and a
        // second pulse after that ends at 1.44.
        engine::Tween::Scale(target.get(), target->localScale() * factor, 0.5f).SetEase(engine::Ease::OutBack);
    });
}

engine::Vector3 RewardFly::FinishPoint(engine::Transform* finish, engine::Transform* holder) {
    // Without a finish icon the token's goal is the holder itself, or the origin when that is
    // missing too.
    if (!finish) return holder ? holder->position() : engine::Vector3::zero();
    if (finish->gameObject()->GetComponent<engine::RectTransform>()) return finish->position();
    // A world object: through the main camera to the screen, then into the holder's canvas.
    engine::Camera* camera = engine::Camera::main();
    // The canvas is looked up from the holder, so the result suits tokens placed under that same
    // canvas.
    engine::Canvas* canvas = holder ? holder->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
    // With no camera or canvas to convert through, the unconverted world position is returned.
    if (!camera || !canvas) return finish->position();
    // Camera screen points run top-down; the canvas reads them bottom-up.
    const engine::Vector3 screen = camera->WorldToScreenPoint(finish->position());
    // On a screen 1920 high, a point 300 from the top becomes 1620 from the bottom.
    const float yUp = static_cast<float>(engine::Renderer::screenHeight()) - screen.y;
    const engine::Vector2 local = canvas->ScreenToCanvas({screen.x, yUp});
    return {local.x, local.y, 0};
}

void RewardFly::RefreshCounters(int kind) {
    if (ICurrencyCounters* counters = Seam<ICurrencyCounters>::Peek()) counters->RefreshCounters(kind);
}

void RewardFly::SetupStarterPackPos() {
    if (IFormHome* home = Seam<IFormHome>::Peek()) home->SetupStarterPackPos();
}

bool RewardFly::OpenHomeShopAtVip(VipType type) {
    IFormHome* home = Seam<IFormHome>::Peek();
    // The false result lets the caller choose another way to show the shop.
    if (!home) return false;
    home->OpenPopupShopAndScrollToVip(type);
    return true;
}
