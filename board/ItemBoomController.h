#pragma once

#include <stack>
#include <string>
#include <vector>

#include "board/IBaseUnitUndo.h"
#include "board/UndoModels.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class Collider2D;
class GameObject;
class Rigidbody2D;
class TextMesh;
class Transform;
}  // namespace engine

// A bomb on the board. A timer bomb counts seconds of play, a move bomb the player's moves; at zero it
// blows the nearby screws and plates away and loses the step 3 s later. A swinging or falling plate
// that hits a ready bomb knocks it off the board, which defuses it; undo can put it back.
class ItemBoomController : public engine::Component, public IBaseUnitUndo {
public:
    static constexpr float DEFEAT_DELAY = 3;
    static constexpr float KNOCK_FORCE = 200;

    BoomType bombType = BoomType::Timer;
    int requestCollisonNumber = 3;
    float maxTimeAlive = 60;
    float timeDeath = 60;
    engine::Vector3 FirstLocalPositionBoom = engine::Vector3(0, 3, 0);
    engine::Ref<engine::Transform> VfxBoom;
    engine::Ref<engine::Transform> VfxExplosion;
    engine::Ref<engine::TextMesh> txtTimeCowDow;
    engine::Ref<engine::TextMesh> lblDmg;
    engine::Ref<engine::GameObject> animator;  // the warning pulse, shown while the animation is on
    engine::Ref<engine::GameObject> impactFX;
    engine::Ref<engine::Rigidbody2D> rb2d;
    engine::Ref<engine::Collider2D> collider2;
    engine::Ref<engine::AudioSource> clockSound;
    engine::Ref<engine::AudioSource> warningSound;
    engine::Ref<engine::AudioSource> explosionSound;
    engine::Ref<engine::Transform> alertLightTrans;
    engine::Ref<engine::TextMesh> lblName;
    std::vector<engine::Ref<engine::Collider2D>> collisonObjs;
    float explosionForce = 40;
    float explosionRadius = 2;
    int targetLayer = 0;  // layer mask the blast reaches; 0: screws and plates
    std::stack<ItemBoomUndo> boomUndoModel;
    ItemBoomUndo itemBoomRevive;
    int undoCounterDrop = -10;

    BoomType GetBoomType() const { return bombType; }
    float GetTimeAlive() const { return maxTimeAlive; }
    BoomStatus Status() const { return m_IsReady; }
    float TimeRunning() const { return m_TimeRunning; }
    bool IsWaring() const { return isWaring; }

    void SetTimeData(float time);
    void InitData();
    void OnMoveItem(int numbMove, int numbCount);
    void Explosion(float time);
    bool CheckExposionOrDow() const;
    void BoomDow(engine::Vector2 point);
    void AddDataUndo() override;
    void UnDo() override;
    void Revive(float reviveValue);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // "#00": two digits at least.
    static std::string CountText(int value);

private:
    engine::Routine IEStart();
    engine::Routine IEWarning();
    engine::Routine IERegisterData();
    engine::Routine IEExlosionBomb(float time);
    engine::Routine IEEndBoomDow();
    void OnReady();
    void TimerTick();
    void ShowCount();
    void ShowDamage(int numbCount);
    void Blast();
    void PushPlates();
    void ClearHole(class Hole& hole);
    void PlayIfSoundOn(engine::AudioSource* source);
    void SetAnimator(bool on);
    void SetRuntimeText(const std::string& text);

    BoomStatus m_IsReady = BoomStatus::Loading;
    float m_TimeRunning = 0;
    int _timeTemd = 0;
    bool isWaring = false;
    bool hasReviveSnapshot = false;
    bool registered = false;
    int moveHandler = 0;
    std::vector<engine::Ref<engine::Rigidbody2D>> blastPlates;
};
