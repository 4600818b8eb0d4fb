#include "challenge/FormChallenge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/UIManager.h"

FormChallenge* FormChallenge::Create() {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("ChallengeCanvas", 0);
    engine::Transform* root = canvas->transform();
    auto* form = canvas->gameObject()->AddComponent<FormChallenge>();

    engine::UIFactory::CreatePanel(root, "Panel", {0, 80}, {900, 620});
    engine::UIFactory::CreateText(root, "Title", "Daily Challenge", engine::UIStyle::TITLE_SIZE, {0, 260}, {820, 100},
                                  engine::UIStyle::TEXT_DARK, engine::TextAnchor::MiddleCenter, true);
    auto* icon = engine::UIFactory::CreateImage(root, "Icon", {0, 80}, {180, 180});
    icon->SetSprite("icon/calendar");
    icon->color = engine::UIStyle::HEADER;
    icon->raycastTarget = false;
    auto* back = engine::UIFactory::CreateButton(root, "Back", engine::Localization::Get("home"), {0, -130}, {460, 130});
    back->onClick.AddListener([] {
        if (UIManager::instance) UIManager::instance->ChangeScene(Scene::Home);
    });
    return form;
}
