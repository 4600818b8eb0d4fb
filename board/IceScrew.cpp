/*
 * Counts the cracks in the ice over a screw and refuses the lift until there are enough. For a new
 * board ResetIce clears the counts, AddIron counts each plate and subscribes to its event, and
 * InitIron then fixes how many cracks are needed. BreakIce adds a crack when a plate hangs by one
 * pin or is removed, and the pictures follow the count. Undo keeps a stack of crack counts.
 */
#include "board/IceScrew.h"

#include <algorithm>

#include "board/Iron.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/SoundManager.h"

void IceScrew::Awake() {
    Screw::Awake();
    collider2 = GetComponent<engine::Collider2D>();
    if (auto* t = transform()->Find("imgIconIce")) imgIconIce = t->GetComponent<engine::SpriteRenderer>();
    if (auto* t = transform()->Find("imgIconIce2")) imgIconIce2 = t->GetComponent<engine::SpriteRenderer>();
    if (auto* t = transform()->Find("fxBreakICe")) fxBreakICe = t->gameObject();
    if (sprIceBreak.empty()) sprIceBreak = {"ice_crack_0", "ice_crack_1", "ice_crack_2"};
}

void IceScrew::ResetIce() {
    m_CountIronThrow = 0;
    m_HasIron = 0;
    UnlockNumber = 2;
    breakAllIce = false;
    iceScrewUndo = {};
    if (fxBreakICe) fxBreakICe->SetActive(false);
    // Comes after the counters are reset, because the crack picture is worked out from them.
    InitUI();
}

void IceScrew::AddIron(Iron* iron) {
    ++m_HasIron;
    engine::Ref<IceScrew> self(this);
    engine::Ref<Iron> plate(iron);
    // Keyed by this screw, which is how BreakIce unsubscribes, so each plate's event cracks the
    // ice at most once.
    iron->ActionPullScrewCompletete.Add(this, [self, plate](Iron* hanging) {
        if (self) self->BreakIce(hanging ? hanging : plate.get());
    });
}

void IceScrew::InitIron() {
    // Three plates need 2 cracks and one plate needs 1; with no plates the need is 0, so CanPullUp
    // is true at once.
    UnlockNumber = std::min(m_HasIron, 2);
    if (collider2) collider2->SetEnabled(true);
    InitUI();
    breakAllIce = false;
    // Mended: with nothing left to crack the screw is plain at once, so it is not drawn frozen.
    if (CanPullUp()) {
        if (imgIconIce) imgIconIce->gameObject()->SetActive(false);
        if (imgIconIce2) imgIconIce2->gameObject()->SetActive(false);
    }
}

void IceScrew::InitUI() {
    if (imgIconIce) {
        imgIconIce->gameObject()->SetActive(true);
        if (spriteScrew && spriteScrew->sprite) imgIconIce->sprite = spriteScrew->sprite;
    }
    if (imgIconIce2) imgIconIce2->gameObject()->SetActive(true);
    ShowCrackPicture();
}

bool IceScrew::CanPullUp() { return m_CountIronThrow >= UnlockNumber; }

void IceScrew::PullUp() {
    if (!CanPullUp()) return;
    if (fxBreakICe) fxBreakICe->SetActive(false);
    Screw::PullUp();
}

bool IceScrew::HasIceScrew() { return true; }

void IceScrew::BreakIce(Iron* iron) {
    // Unsubscribes before the early return, so a screw that is already free also leaves the event,
    // which fires on each frame the plate hangs by one pin.
    if (iron) iron->ActionPullScrewCompletete.Remove(this);
    if (CanPullUp()) return;
    if (!breakAllIce && fxBreakICe) {
        // Switched off first, so an effect still active from the last crack is switched on anew.
        fxBreakICe->SetActive(false);
        fxBreakICe->SetActive(true);
    }
    SoundManager::Play(SOUND_TYPE::SCREW_INSERT);
    ++m_CountIronThrow;
    ShowCrackPicture();
    // Only a need of 1 gets here, so this single crack finishes the ice.
    if (UnlockNumber < 2) {
        if (imgIconIce) imgIconIce->gameObject()->SetActive(false);
        if (imgIconIce2) imgIconIce2->gameObject()->SetActive(false);
        breakAllIce = true;
    }
    if (CanPullUp()) {
        if (collider2) collider2->SetEnabled(true);
        if (imgIconIce) imgIconIce->gameObject()->SetActive(false);
        if (imgIconIce2) imgIconIce2->gameObject()->SetActive(false);
    }
}

void IceScrew::ShowCrackPicture() {
    if (!imgIconIce2 || sprIceBreak.empty()) return;
    // The picture index is the number of cracks still needed: with a need of 2, no crack gives
    // index 2 and one crack gives 1. The clamps below keep it inside both lists.
    int remaining = UnlockNumber - m_CountIronThrow;
    int index = remaining < 0 ? 0 : remaining;
    index = std::min(index, static_cast<int>(frozenValue.size()) - 1);
    index = std::min(index, static_cast<int>(sprIceBreak.size()) - 1);
    index = std::max(index, 0);
    imgIconIce2->sprite = engine::Sprites::Get(sprIceBreak[static_cast<size_t>(index)]);
}

void IceScrew::AddDataUndo() { iceScrewUndo.push(m_CountIronThrow); }

void IceScrew::UnDo() {
    if (iceScrewUndo.empty()) return;
    int value = iceScrewUndo.top();
    iceScrewUndo.pop();
    // An equal count means no ice cracked since the snapshot, so the picture can stay.
    if (value == m_CountIronThrow) return;
    m_CountIronThrow = value;
    ShowCrackPicture();
}

std::unique_ptr<engine::Component> IceScrew::Clone() const {
    auto copy = std::make_unique<IceScrew>();
    copy->poolType = poolType;
    copy->sprIceBreak = sprIceBreak;
    return copy;
}
