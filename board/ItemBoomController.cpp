/*
 * Drives a bomb through the states Loading, Ready, Explosion and Dow, with m_IsReady deciding
 * which events count. InitData starts the drop-in jump, whose end calls OnReady; from then on
 * Update lowers a timer bomb's count and OnMoveItem a move bomb's, both in m_TimeRunning. At zero
 * Explosion runs the blast and the defeat as one coroutine, while a plate's hit leads through
 * BoomDow to Dow instead. AddDataUndo stores snapshots for UnDo, and the first of them is also the
 * place Revive returns to.
 */
#include "board/ItemBoomController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/BoardLayers.h"
#include "board/Cache.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/IFormGame.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/Constant.h"
#include "foundation/DataManager.h"
#include "foundation/VibrationManager.h"

namespace {

const engine::Color WARNING_YELLOW(1, 235.0f / 255, 4.0f / 255, 1);
const engine::Color ALERT_RED(1, 0, 0, 1);
const engine::Color PLUS_GREEN(0, 1, 0, 1);

// Without a save record the bomb stays silent.
bool SoundOn() {
    const DataManager::Data* save = DataManager::Record();
    return save && save->isSoundOn;
}

void SetBlock(bool blocked) {
    if (IFormGame* form = IFormGame::Current()) form->SetBlockPlay(blocked);
}

}  // namespace

// Pads the digits and not the sign: 7 gives "07", -3 gives "-03" and 123 stays "123".
std::string ItemBoomController::CountText(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, value < 0 ? "-%02d" : "%02d", value < 0 ? -value : value);
    return buffer;
}

// Sets the last counted second along with the time, so that TimerTick does not take the new value
// for seconds gone by.
void ItemBoomController::SetTimeData(float time) {
    maxTimeAlive = time;
    m_TimeRunning = time;
    _timeTemd = static_cast<int>(time);
}

void ItemBoomController::Start() { StartCoroutine(IEStart()); }

engine::Routine ItemBoomController::IEStart() {
    // InitData copies maxTimeAlive into the running count, so the wait lets a time set later in
    // this frame still take effect.
    co_await engine::WaitForEndOfFrame();
    if (!VfxBoom) co_return;  // an unfinished bomb stays as authored
    VfxBoom->gameObject()->SetActive(false);
    VfxBoom->SetLocalPosition(FirstLocalPositionBoom);
    VfxBoom->gameObject()->SetActive(true);
    InitData();
}

void ItemBoomController::InitData() {
    // The body stays out of the simulation until OnReady, so plates cannot hit the bomb while it
    // is loading.
    if (rb2d) rb2d->SetSimulated(false);
    collisonObjs.clear();
    SetAnimator(false);
    m_IsReady = BoomStatus::Loading;
    m_TimeRunning = maxTimeAlive;
    _timeTemd = static_cast<int>(m_TimeRunning);
    isWaring = false;
    if (txtTimeCowDow) {
        txtTimeCowDow->text.clear();
        txtTimeCowDow->color = engine::Color::white();
    }
    if (VfxBoom) {
        engine::Ref<ItemBoomController> self(this);
        // The end of this jump is what makes the bomb Ready; without VfxBoom, InitData leaves it
        // in Loading.
        engine::Tween::LocalJump(VfxBoom.get(), engine::Vector3::zero(), 1, 4, 1).OnComplete([self] {
            if (self) self->OnReady();
        });
    }
    if (bombType == BoomType::Move) StartCoroutine(IERegisterData());
}

void ItemBoomController::OnReady() {
    m_IsReady = BoomStatus::Ready;
    if (rb2d) rb2d->SetSimulated(true);
    if (alertLightTrans && alertLightTrans->gameObject()->activeSelf()) StartCoroutine(IEWarning());
    ShowCount();
    // Must follow the change to Ready, because the snapshot stores the state, and this first one
    // becomes itemBoomRevive.
    AddDataUndo();
    // InitData can run again and lead back here, so the flag keeps the bomb from being registered
    // twice.
    if (!registered) {
        registered = true;
        UndoManager::Ins()->Register(this);
    }
}

engine::Routine ItemBoomController::IERegisterData() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    UndoManager* undo = UndoManager::Ins();
    // Drops an earlier subscription first, or a second InitData would make each move count twice.
    // A moveHandler of 0 means there is none.
    if (moveHandler) undo->OnMoveItem.Remove(moveHandler);
    engine::Ref<ItemBoomController> self(this);
    moveHandler = undo->OnMoveItem.Add([self](int numbMove, int numbCount) {
        if (self) self->OnMoveItem(numbMove, numbCount);
    });
}

void ItemBoomController::OnDestroy() {
    if (moveHandler) UndoManager::Ins()->OnMoveItem.Remove(moveHandler);
    moveHandler = 0;
}

void ItemBoomController::Update() {
    if (lblName) {
        lblName->text = std::string(bombType == BoomType::Move ? "Move" : "Timer") + " (" +
                        std::to_string(static_cast<int>(maxTimeAlive)) + ")";
    }
    // Timer bombs stand still while play is blocked; move bombs are counted in OnMoveItem instead.
    if (m_IsReady != BoomStatus::Ready || bombType != BoomType::Timer || IFormGame::BlockPlay()) return;
    m_TimeRunning -= engine::Time::deltaTime;
    TimerTick();
    if (m_TimeRunning <= 0)
        Explosion(timeDeath);
    else
        ShowCount();
}

// Acts once per whole second by comparing the truncated time with the last second handled. Going
// from 11.0 to 10.98 changes 11 to 10, so the clock ticks and the warning starts.
void ItemBoomController::TimerTick() {
    int s = static_cast<int>(m_TimeRunning);
    // Mended: a frame of more than a second handles the seconds it skipped as one tick, so the clock and
    // the warning go on after a long frame.
    if (_timeTemd - s < 1) return;
    // Tests for passing the limit rather than landing on it, so a long frame from 12.3 to 9.8
    // still starts the warning.
    bool crossedTen = _timeTemd > 10 && s <= 10;
    _timeTemd = s;
    if (crossedTen && !isWaring) {
        isWaring = true;
        if (txtTimeCowDow) txtTimeCowDow->color = WARNING_YELLOW;
        SetAnimator(true);
    }
    if (_timeTemd <= 10) PlayIfSoundOn(warningSound.get());
    // Once the warning is on, its own sound replaces the clock's.
    if (!isWaring) PlayIfSoundOn(clockSound.get());
}

void ItemBoomController::OnMoveItem(int numbMove, int numbCount) {
    if (m_IsReady != BoomStatus::Ready) return;
    // Worked out afresh from the total number of moves, so a lower total after an undo gives the
    // moves back. With maxTimeAlive 20, 15 moves leave 5 and turn the count red.
    m_TimeRunning = maxTimeAlive - static_cast<float>(numbMove);
    ShowCount();
    bool low = m_TimeRunning <= 5;
    if (txtTimeCowDow) txtTimeCowDow->color = low ? ALERT_RED : engine::Color::white();
    SetAnimator(low);
    if (m_TimeRunning <= 0) {
        Explosion(timeDeath);
        // ShowCount may just have written a negative number, so the text is set to zero again.
        SetRuntimeText("00");
    }
    ShowDamage(numbCount);
}

void ItemBoomController::ShowDamage(int numbCount) {
    if (!lblDmg) return;
    lblDmg->text = numbCount > 0 ? "+" + std::to_string(numbCount) : std::to_string(numbCount);
    lblDmg->color = numbCount > 0 ? PLUS_GREEN : ALERT_RED;
    engine::Transform* t = lblDmg->transform();
    // The motion is bound to the transform and the fade to the label, so both are stopped before a
    // new popup starts; otherwise two runs would pull at the same values.
    engine::Tween::Kill(t);
    engine::Tween::Kill(lblDmg.get());
    if (txtTimeCowDow) t->SetPosition(txtTimeCowDow->transform()->position());
    t->SetLocalScale(engine::Vector3::zero());
    // The callbacks hold this reference and test it, as the label may be destroyed while the
    // tweens still run.
    engine::Ref<engine::TextMesh> label = lblDmg;
    auto getter = [label] { return label ? label->color : engine::Color(); };
    auto setter = [label](engine::Color c) {
        if (label) label->color = c;
    };
    engine::Color start = lblDmg->color;
    start.a = 0;
    lblDmg->color = start;
    engine::Tween::Fade(lblDmg.get(), getter, setter, 1, 0.3f);
    lblDmg->gameObject()->SetActive(true);
    engine::Sequence sequence = engine::Tween::NewSequence(t);
    sequence.Append(engine::Tween::LocalMoveY(t, t->localPosition().y + 0.25f, 0.3f));
    sequence.Join(engine::Tween::Scale(t, 2.0f, 0.2f).SetEase(engine::Ease::OutQuart));
    sequence.Append(engine::Tween::Scale(t, 0.7f, 0.3f).SetEase(engine::Ease::InCubic));
    sequence.AppendInterval(0.3f);
    sequence.Append(engine::Tween::Fade(lblDmg.get(), getter, setter, 0, 0.3f));
    sequence.OnComplete([label] {
        if (label) label->gameObject()->SetActive(false);
    });
}

// Shares the remaining time equally among the child lights and blinks them in turn: 60 s over 12
// lights gives 5 s each. The check for no children also guards the division.
engine::Routine ItemBoomController::IEWarning() {
    co_await engine::WaitForEndOfFrame();
    if (!alertLightTrans || alertLightTrans->childCount() == 0) co_return;
    float t = m_TimeRunning / static_cast<float>(alertLightTrans->childCount());
    for (int i = 0; alertLightTrans && i < alertLightTrans->childCount(); ++i) {
        engine::Ref<engine::SpriteRenderer> light =
            alertLightTrans->GetChild(i)->GetComponent<engine::SpriteRenderer>();
        if (!light) continue;
        engine::TweenHandle blink = engine::Tween::ColorTo(
            light.get(), [light] { return light ? light->color : engine::Color(); },
            [light](engine::Color c) {
                if (light) light->color = c;
            },
            engine::Color(0.5f, 0.5f, 0.5f, 1), 1);
        // The blink has no end of its own, so it is killed after this light's share and the colour
        // put back to white.
        blink.SetLoops(-1, engine::LoopType::Yoyo);
        co_await engine::WaitForSeconds(t);
        blink.Kill();
        if (light) light->color = engine::Color::white();
    }
}

void ItemBoomController::Explosion(float time) {
    // Stops the warning lights and other running routines; it must come before StartCoroutine, or
    // it would stop the explosion too.
    StopAllCoroutines();
    if (GamePlay* play = GamePlay::Get()) play->isAllowRangeCheck = false;
    StartCoroutine(IEExlosionBomb(time));
}

// The time only chooses whether there is a blast at all; the wait before defeat is DEFEAT_DELAY
// either way.
engine::Routine ItemBoomController::IEExlosionBomb(float time) {
    SetBlock(true);
    // Saved before the state changes and before the blast removes screws and frees plates, so that
    // the board is recorded as it was.
    UndoManager::Ins()->SaveBeforeBoomExplosion();
    m_IsReady = BoomStatus::Explosion;
    if (rb2d) rb2d->SetSimulated(false);
    SetRuntimeText("00");
    co_await engine::WaitForEndOfFrame();
    // Mended: a blast of no time still loses the step after the pause, or the board stays blocked for
    // good; it only frees and pushes nothing.
    if (time > 0) {
        Blast();
        // Lets a physics step pass between freeing the plates and pushing them.
        co_await engine::WaitForFixedUpdate();
        PushPlates();
        co_await engine::WaitForEndOfFrame();
    }
    SetBlock(true);
    co_await engine::WaitForSeconds(DEFEAT_DELAY);
    gameObject()->SetActive(false);
    if (LevelManager* manager = LevelManager::Get()) manager->DefeatByBomb(gameObject());
}

// Empties the hole and hides its screw. The collider becomes a trigger, so it no longer blocks
// bodies.
void ItemBoomController::ClearHole(Hole& hole) {
    hole.hasScrew = false;
    hole.hasIce = false;
    if (hole.collider) hole.collider->SetIsTrigger(true);
    if (Screw* screw = hole.screw.get()) {
        screw->gameObject()->SetActive(false);
        // Mended: the plates this screw pinned lose the pin too, also those beyond the blast, which
        // would otherwise hang on a screw that is gone.
        if (Level::Instance)
            for (auto& iron : Level::Instance->irons)
                if (iron)
                    if (Screw_Hole* pin = iron->GetScrew_Hole(screw)) pin->hasScrew = false;
    }
}

void ItemBoomController::Blast() {
    if (VfxExplosion) VfxExplosion->gameObject()->SetActive(true);
    if (VfxBoom) VfxBoom->gameObject()->SetActive(false);
    PlayIfSoundOn(explosionSound.get());
    VibrationManager::TriggerWarning();
    engine::Vector2 centre = transform()->position();
    float r = explosionRadius;
    // Iced screws are found through the level's holes, by the distance from hole to bomb; the
    // overlap query below finds the rest by collider.
    if (Level::Instance)
        for (auto& hole : Level::Instance->holes) {
            if (!hole || !hole->hasScrew || !hole->hasIce) continue;
            if (engine::Vector2::Distance(hole->transform()->position(), centre) <= r) ClearHole(*hole);
        }
    int mask = targetLayer;
    if (!mask) {
        std::vector<std::string> names = BoardLayers::IronLayerNames();
        names.push_back(BoardLayers::SCREW);
        mask = engine::LayerMask::GetMask(names);
    }
    engine::ContactFilter2D filter;
    // Lets the query report trigger colliders as well as solid ones.
    filter.useTriggers = true;
    filter.SetLayerMask(mask);
    std::vector<engine::Collider2D*> hits;
    engine::Physics2D::OverlapCircle(centre, r, filter, hits);
    blastPlates.clear();
    for (engine::Collider2D* hit : hits) {
        if (Screw* screw = Cache::GetScrew(hit)) {
            if (Hole* hole = screw->hole.get()) ClearHole(*hole);
            screw->gameObject()->SetActive(false);
        } else if (Iron* iron = Cache::GetIron(hit)) {
            // A plate can be hit through several colliders, so its body is listed once, to be
            // freed and pushed a single time.
            if (std::find(blastPlates.begin(), blastPlates.end(), iron->rb) == blastPlates.end()) {
                iron->FreeIron();
                blastPlates.push_back(iron->rb);
            }
        }
    }
}

// Pushes each freed plate away from the bomb, weaker with distance: at force 40 and radius 2, a
// body 0.5 away gets 30 and one at 2 or more gets 0. The distance is taken to the body's position,
// so a large plate touched at its edge may get no push.
void ItemBoomController::PushPlates() {
    engine::Vector2 centre = transform()->position();
    for (auto& body : blastPlates) {
        if (!body) continue;
        body->SetGravityScale(0.45f);
        engine::Vector2 away = body->position() - centre;
        float d = away.magnitude();
        // A body exactly at the centre has no direction, and dividing by its distance would fail.
        if (d <= 0) continue;
        float magnitude = explosionForce * (1 - std::min(1.0f, d / explosionRadius));
        body->AddForce(away / d * magnitude, engine::ForceMode2D::Impulse);
    }
    blastPlates.clear();
}

// The number is an upper limit and not a count to reach: with 3, the first hit gives 3 >= 1 and
// already knocks the bomb off, while 0 would make it immovable.
bool ItemBoomController::CheckExposionOrDow() const {
    return requestCollisonNumber >= static_cast<int>(collisonObjs.size());
}

void ItemBoomController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (IFormGame::BlockPlay() || m_IsReady != BoomStatus::Ready) return;
    engine::GameObject* other = collision.gameObject();
    if (!other || other->tag != Constant::TAG_IRON || !collision.rigidbody) return;
    if (collision.rigidbody->bodyType() != engine::RigidbodyType2D::Dynamic) return;
    engine::Ref<engine::Collider2D> hit = collision.collider;
    // Each collider counts once until the list is cleared by InitData, UnDo or Revive.
    if (std::find(collisonObjs.begin(), collisonObjs.end(), hit) != collisonObjs.end()) return;
    collisonObjs.push_back(hit);
    if (!CheckExposionOrDow()) return;
    StopAllCoroutines();
    BoomDow(collision.GetContact(0).point);
}

void ItemBoomController::BoomDow(engine::Vector2 point) {
    // Holds the move count at which UnDo may restore the bomb: knocked off at count 5, it comes
    // back when the count returns to 4.
    undoCounterDrop = UndoManager::Ins()->CurrentCoutMove() - 1;
    // Has to come before the state turns to Dow, in which AddDataUndo stores nothing.
    AddDataUndo();
    m_IsReady = BoomStatus::Dow;
    // As a trigger the falling bomb passes through plates instead of resting on them.
    if (collider2) collider2->SetIsTrigger(true);
    if (rb2d) {
        rb2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
        // Pushes away from the contact point. If that point is the centre itself, the direction is
        // zero and the bomb just falls.
        engine::Vector2 toCentre = engine::Vector2(transform()->position()) - point;
        engine::Vector2 direction = toCentre.magnitude() < 0.00001f ? engine::Vector2(0, 0) : toCentre.normalized();
        rb2d->AddForceAtPosition(direction * KNOCK_FORCE, point, engine::ForceMode2D::Force);
    }
    if (impactFX) {
        impactFX->SetActive(false);
        impactFX->transform()->SetPosition(point);
        impactFX->SetActive(true);
    }
    SetAnimator(false);
    StartCoroutine(IEEndBoomDow());
}

// The bomb is hidden and not destroyed, so that UnDo can show it again.
engine::Routine ItemBoomController::IEEndBoomDow() {
    co_await engine::WaitForSeconds(2);
    if (collider2) collider2->SetIsTrigger(true);
    if (rb2d) rb2d->SetBodyType(engine::RigidbodyType2D::Static);
    gameObject()->SetActive(false);
}

void ItemBoomController::AddDataUndo() {
    if (m_IsReady == BoomStatus::Dow) return;
    ItemBoomUndo snapshot;
    snapshot.index = UndoManager::Ins()->CurrentCoutMove();
    snapshot.position = transform()->position();
    snapshot.rotation = transform()->rotation();
    snapshot.CurrentTime = static_cast<int>(m_TimeRunning);
    snapshot.CurrentMove = snapshot.CurrentTime;
    snapshot.boomStatus = m_IsReady;
    boomUndoModel.push(snapshot);
    // The first snapshot is kept apart from the stack, so it outlasts the pops in UnDo.
    if (!hasReviveSnapshot) {
        hasReviveSnapshot = true;
        itemBoomRevive = snapshot;
    }
}

void ItemBoomController::UnDo() {
    // Other undo steps pass by without effect: the bomb must have been knocked off, and by the
    // very move being taken back.
    if (m_IsReady != BoomStatus::Dow || undoCounterDrop != UndoManager::Ins()->CurrentCoutMove()) return;
    StopAllCoroutines();  // the fall's end must not hide the bomb again
    if (collider2) collider2->SetIsTrigger(false);
    if (rb2d) {
        rb2d->SetVelocity({0, 0});
        rb2d->SetAngularVelocity(0);
        rb2d->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    ItemBoomUndo snapshot = itemBoomRevive;
    // With an empty stack the first snapshot serves instead.
    if (!boomUndoModel.empty()) {
        snapshot = boomUndoModel.top();
        boomUndoModel.pop();
    }
    collisonObjs.clear();
    transform()->SetPositionAndRotation(snapshot.position, snapshot.rotation);
    // Only ever raises the count: 30.6 s left with 30 stored stays 30.6, so the truncated value
    // takes no time away.
    if (m_TimeRunning < static_cast<float>(snapshot.CurrentTime))
        m_TimeRunning = static_cast<float>(snapshot.CurrentTime);
    gameObject()->SetActive(true);
    m_IsReady = BoomStatus::Ready;
    // Back to the value that stands for no drop waiting to be undone.
    undoCounterDrop = -10;
    if (impactFX) impactFX->SetActive(false);
    ShowCount();
}

// Puts the bomb back where it first became ready and gives it more time or moves. It also undoes
// what the explosion switched off: the range check, the body's simulation and the bomb's picture.
void ItemBoomController::Revive(float reviveValue) {
    if (GamePlay* play = GamePlay::Get()) play->isAllowRangeCheck = true;
    StopAllCoroutines();
    if (collider2) collider2->SetIsTrigger(false);
    if (rb2d) {
        rb2d->SetVelocity({0, 0});
        rb2d->SetAngularVelocity(0);
        rb2d->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    collisonObjs.clear();
    transform()->SetPositionAndRotation(itemBoomRevive.position, itemBoomRevive.rotation);
    if (rb2d) rb2d->SetSimulated(true);
    gameObject()->SetActive(true);
    m_IsReady = BoomStatus::Ready;
    if (bombType == BoomType::Timer) {
        m_TimeRunning = reviveValue;
        // A revived timer bomb ticks and warns again from its new count.
        _timeTemd = static_cast<int>(m_TimeRunning);
        // Set directly, because TimerTick starts the warning only on a step from above 10.
        isWaring = m_TimeRunning <= 10;
        if (txtTimeCowDow) txtTimeCowDow->color = isWaring ? WARNING_YELLOW : engine::Color::white();
        SetAnimator(isWaring);
    } else {
        // The limit itself is raised, since OnMoveItem subtracts all moves made from it. A limit
        // of 20 used up after 20 moves and revived with 5 becomes 25, leaving 5.
        maxTimeAlive += static_cast<float>(static_cast<int>(reviveValue));
        m_TimeRunning = maxTimeAlive - static_cast<float>(UndoManager::Ins()->CurrentCoutMove());
        bool low = m_TimeRunning <= 5;
        if (txtTimeCowDow) txtTimeCowDow->color = low ? ALERT_RED : engine::Color::white();
        SetAnimator(low);
    }
    if (VfxBoom) VfxBoom->gameObject()->SetActive(true);
    if (VfxExplosion) VfxExplosion->gameObject()->SetActive(false);
    ShowCount();
}

void ItemBoomController::ShowCount() { SetRuntimeText(CountText(static_cast<int>(m_TimeRunning))); }

void ItemBoomController::SetRuntimeText(const std::string& text) {
    if (txtTimeCowDow) txtTimeCowDow->text = text;
}

void ItemBoomController::SetAnimator(bool on) {
    if (animator) animator->SetActive(on);
}

void ItemBoomController::PlayIfSoundOn(engine::AudioSource* source) {
    if (source && SoundOn()) source->Play();
}
