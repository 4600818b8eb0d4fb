/*
 * Controls how a single screw looks and moves: its lift and drop, its blinking strokes and its
 * chosen skin. Awake looks up the child parts once, and the other methods work through those
 * cached references, skipping optional parts that are absent. Lift and drop exist as instant and
 * tweened versions, both measured from positionButton so that repeated moves do not add up.
 */
#include "board/Screw.h"

#include "board/Flinker.h"
#include "board/Hole.h"
#include "board/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tween.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"

void Screw::Awake() {
    GameUnit::Awake();
    FindParts();
}

void Screw::FindParts() {
    // The button is the screw's own transform, so lifting it carries the child parts along; the
    // pins therefore get a local offset of their own.
    button = transform();
    auto part = [this](const char* name) { return transform()->Find(name); };
    imageScrew = part("imageScrew");
    imageScrewPins = part("imageScrewPins");
    if (imageScrew) spriteScrew = imageScrew->GetComponent<engine::SpriteRenderer>();
    if (imageScrewPins) spriteScrewPins = imageScrewPins->GetComponent<engine::SpriteRenderer>();
    if (auto* s = part("strokeHolder/stroke1")) spriteStroke1 = s->GetComponent<engine::SpriteRenderer>();
    if (auto* s = part("strokeHolder/stroke2")) spriteStroke2 = s->GetComponent<engine::SpriteRenderer>();
    if (auto* glow = part("selection")) selectionGlow = glow->gameObject();
    flinker = GetComponent<Flinker>();
    // The flinker works on the same stroke sprites that ChangeScrewType reskins.
    if (flinker) {
        flinker->spr1 = spriteStroke1;
        flinker->spr2 = spriteStroke2;
        flinker->strokeHolderTf = part("strokeHolder");
    }
}

// Places the parts at once, without the glow, sorting order, sound or hit count that PullUpSlowly
// handles.
void Screw::PullUp() {
    button->SetLocalPosition(positionButton + engine::Vector3(0, LIFT, 0));
    if (imageScrewPins) imageScrewPins->SetLocalPosition({0, PINS_DROP, 0});
}

void Screw::PullDown() {
    if (selectionGlow) selectionGlow->SetActive(false);
    button->SetLocalPosition(positionButton);
    if (imageScrewPins) imageScrewPins->SetLocalPosition({0, 0, 0});
}

bool Screw::CanPullUp() { return true; }

bool Screw::HasIceScrew() { return false; }

void Screw::PullUpSlowly() {
    // Raised before the move starts and lowered only once the drop has finished, so the screw
    // keeps its lifted order for the whole travel.
    if (spriteScrew) spriteScrew->sortingOrder = ORDER_LIFTED;
    if (selectionGlow) selectionGlow->SetActive(true);
    engine::Tween::LocalMove(button.get(), positionButton + engine::Vector3(0, LIFT, 0), MOVE_TIME);
    if (imageScrewPins) engine::Tween::LocalMove(imageScrewPins.get(), {0, PINS_DROP, 0}, MOVE_TIME);
    SoundManager::Play(SOUND_TYPE::SCREW_INSERT);
    VibrationManager::TriggerVibrate();
    if (LevelManager* level = LevelManager::Get()) ++level->timeHit;
}

void Screw::PullDownSlowly() {
    // The screw may be destroyed during the delay or the move, so the callbacks hold a reference
    // they can test rather than a bare pointer.
    engine::Ref<Screw> self(this);
    engine::Tween::DelayedCall(this, DROP_DELAY, [self] {
        if (!self) return;
        if (self->selectionGlow) self->selectionGlow->SetActive(false);
        engine::Tween::LocalMove(self->button.get(), self->positionButton, MOVE_TIME).OnComplete([self] {
            if (self && self->spriteScrew) self->spriteScrew->sortingOrder = ORDER_REST;
        });
        if (self->imageScrewPins) engine::Tween::LocalMove(self->imageScrewPins.get(), {0, 0, 0}, MOVE_TIME);
    });
}

void Screw::FlashingScrew() {
    if (flinker) flinker->SetEnabled(true);
}

void Screw::StopFlashingScrew() {
    if (!flinker) return;
    // The flinker is told to stop before it is disabled.
    flinker->DisableFlinker();
    flinker->SetEnabled(false);
}

// Applies the look selected by the saved currentScrew index. Without a config or a save, or with
// an index outside the list (with 5 types, anything but 0 to 4), the present look stays. An empty
// sprite name keeps the current sprite, while colour and scales are still applied.
void Screw::ChangeScrewType() {
    GameConfig* config = GameConfig::Get();
    if (!config) return;
    const DataManager::Data* save = DataManager::Record();
    if (!save) return;
    const auto& types = config->screwTypeData.allScrewTypes;
    int index = save->currentScrew;
    if (index < 0 || index >= static_cast<int>(types.size())) return;
    const ScrewType& look = types[static_cast<size_t>(index)];
    if (spriteScrew && !look.screwSpr.empty()) spriteScrew->sprite = engine::Sprites::Get(look.screwSpr);
    if (spriteScrewPins) spriteScrewPins->color = look.colorPin;
    if (spriteStroke1 && !look.stroke1Spr.empty()) spriteStroke1->sprite = engine::Sprites::Get(look.stroke1Spr);
    if (spriteStroke2 && !look.stroke2Spr.empty()) spriteStroke2->sprite = engine::Sprites::Get(look.stroke2Spr);
    if (spriteStroke1) spriteStroke1->transform()->SetLocalScale({look.scaleStroke1, look.scaleStroke1, 1});
    if (spriteStroke2) spriteStroke2->transform()->SetLocalScale({look.scaleStroke2, look.scaleStroke2, 1});
    if (imageScrew) {
        // The look supplies x and y only, so the existing z is kept.
        float z = imageScrew->localScale().z;
        imageScrew->SetLocalScale({look.scaleScrew.x, look.scaleScrew.y, z});
    }
}

void Screw::OnInit(Hole* owner) { hole = owner; }

// Part references are not copied, since they would point at the original's children; FindParts
// looks up the copy's own when it wakes. The hole is left out too and is set through OnInit.
std::unique_ptr<engine::Component> Screw::Clone() const {
    auto copy = std::make_unique<Screw>();
    copy->poolType = poolType;
    return copy;
}
