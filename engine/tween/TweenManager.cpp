/*
 * Keeps the top-level tweens and advances them once a frame. Update walks the main list in runs of
 * one class, then drops what has ended and merges the tweens made during the walk, which get their
 * first step in the next Update. Killing only changes a tween's status, so it can happen from a
 * callback without disturbing the walk.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {
namespace {

struct Registry {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    std::vector<std::shared_ptr<TweenCore>> added;  // made while the list is being walked
    bool updating = false;
};

Registry& R() {
    static Registry r;
    return r;
}

bool Running(const TweenCore& t) { return t.RunsOnItsOwn(); }

// Ends finished tweens; nested ones live on in their sequence. Only run when no tween code is on the
// stack, since releasing a sequence frees its entries.
void Drop(std::vector<std::shared_ptr<TweenCore>>& list) {
    std::erase_if(list, [](const std::shared_ptr<TweenCore>& t) {
        // Dropped without Release, because the sequence that took it over still needs its
        // callbacks.
        if (t->nested) return true;
        if (t->status == TweenStatus::Active) return false;
        t->Release();
        return true;
    });
}

bool OwnedByKeptObject(const TweenCore& t) {
    // The owner pointer dangles once the object is destroyed, so this check must come before the
    // casts.
    if (!t.owner || !t.OwnerAlive()) return false;
    const GameObject* go = dynamic_cast<const GameObject*>(t.owner);
    if (!go) {
        if (const auto* c = dynamic_cast<const Component*>(t.owner)) go = c->gameObject();
    }
    return go && go->scene() == &Lifecycle::KeepAliveScene();
}

// Visits the running tweens that exist now; tweens added by callbacks meanwhile are left alone.
template <class Match, class Act>
void ForRunning(Match&& match, Act&& act) {
    auto& r = R();
    for (auto* list : {&r.tweens, &r.added}) {
        const size_t count = list->size();
        // The second bound ends the walk if a callback makes the list shorter.
        for (size_t i = 0; i < count && i < list->size(); ++i) {
            if (!Running(*(*list)[i]) || !match(*(*list)[i])) continue;
            std::shared_ptr<TweenCore> t = (*list)[i];  // kept alive through its callbacks
            act(*t);
        }
    }
}

}  // namespace

void TweenManager::Add(const std::shared_ptr<TweenCore>& tween) {
    auto& r = R();
    (r.updating ? r.added : r.tweens).push_back(tween);
}

void TweenManager::Update() {
    auto& r = R();
    // A callback that calls Update would otherwise step the tweens again in the middle of the
    // walk.
    if (r.updating) return;
    r.updating = true;
    const StepClock clock{Time::deltaTime, Time::unscaledDeltaTime};
    bool anyEnded = false;
    // Adds go to r.added meanwhile, so the list neither grows nor moves under the walk.
    const size_t count = r.tweens.size();
    // Each call handles at least one tween and returns the index after its run, so the loop always
    // moves on.
    for (size_t i = 0; i < count;) i = r.tweens[i]->stepRun()(r.tweens, i, count, clock, anyEnded);
    r.updating = false;
    // A tween killed by a callback after its own visit may not set anyEnded; it then stays listed,
    // no longer running, until the next walk finds it.
    if (anyEnded) Drop(r.tweens);
    if (!r.added.empty()) {
        auto added = std::move(r.added);
        r.added.clear();
        r.tweens.insert(r.tweens.end(), added.begin(), added.end());
        // New tweens may already have been killed or put into a sequence by the callback that made
        // them.
        Drop(r.tweens);
    }
}

int TweenManager::Kill(const Object* owner, bool complete) {
    // Tweens without an owner hold null and count as having a live one, so a null argument would
    // match them all.
    if (!owner) return 0;
    int n = 0;
    // A new object can get the address of a destroyed one, so an equal pointer counts only while
    // the token is alive.
    ForRunning([&](const TweenCore& t) { return t.owner == owner && t.OwnerAlive(); }, [&](TweenCore& t) {
        ++n;
        if (complete)
            t.Complete();
        else
            t.Kill();
    });
    return n;
}

int TweenManager::KillAll(bool spareKeptObjects) {
    int n = 0;
    // Tweens without an owner are not spared.
    ForRunning([&](const TweenCore& t) { return !spareKeptObjects || !OwnedByKeptObject(t); }, [&](TweenCore& t) {
        t.Kill();
        ++n;
    });
    return n;
}

bool TweenManager::IsTweening(const Object* owner) {
    if (!owner) return false;
    auto& r = R();
    // Both lists are searched, so a tween made earlier in the same Update is found. Paused ones
    // count as well.
    for (auto* list : {&r.tweens, &r.added})
        for (auto& t : *list)
            if (Running(*t) && t->owner == owner && t->OwnerAlive()) return true;
    return false;
}

int TweenManager::ActiveCount() {
    auto& r = R();
    int n = 0;
    // A sequence counts as one, as its entries are nested.
    for (auto* list : {&r.tweens, &r.added})
        for (auto& t : *list)
            if (Running(*t) && t->OwnerAlive()) ++n;
    return n;
}

void TweenManager::Clear() {
    auto& r = R();
    // The lists are emptied first, so code run by destroying callback captures does not meet
    // half-cleared entries.
    auto tweens = std::move(r.tweens);
    auto added = std::move(r.added);
    r.tweens.clear();
    r.added.clear();
    for (auto* list : {&tweens, &added})
        for (auto& t : *list) {
            t->Kill();
            if (!t->nested) t->Release();
        }
}

}  // namespace engine::detail
