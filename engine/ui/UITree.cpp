/*
 * Works out what a UI node inherits from its canvas: matrices, alpha, interactivity and clipping.
 * A walk from the top starts with RootState and calls Enter for the children, while StateOf climbs
 * from one object to its root canvas and replays the same steps downwards. Both go through Place,
 * which copies the parent's state, adds the local matrix and lets ApplyOwn put the node's own
 * group, look and mask on top, so both ways follow the same rules.
 */
#include "engine/ui/UITree.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// A plain object has no rect, so its 3D transform is flattened: x and y of position and scale, and
// the turn about z.
Affine2D PlainLocal(const Transform* t) {
    Vector3 p = t->localPosition(), s = t->localScale();
    return Affine2D::TRS({p.x, p.y}, t->localEulerAngles().z, {s.x, s.y});
}

// Rectangles that do not meet give zero size, not a negative one: x ranges 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void Place(const UINodeState& parent, Transform* child, RectTransform* rt, UINodeState& out) {
    out = parent;
    out.rect = rt;
    Affine2D local = rt ? rt->LocalMatrix() : PlainLocal(child);
    out.world = parent.world * local;
    out.drawWorld = parent.drawWorld * local;
    if (parent.clipsChildren) {
        out.clipped = true;
        out.clip = parent.childClip;
    }
    // The copy carries the parent's flag; ApplyOwn sets it again if this node has an enabled mask
    // itself.
    out.clipsChildren = false;
    UITree::ApplyOwn(out);
}

}  // namespace

// Needs the placement and the inherited values in the state already. The group comes before the
// selectable, so ApplyLook sees the final interactable flag.
void UITree::ApplyOwn(UINodeState& s) {
    if (!s.rect) return;
    const UINodeData& ui = s.rect->ui();
    if (ui.group && ui.group->enabled()) {
        const CanvasGroup& g = *ui.group;
        // With a parent alpha of 0.5 and an own alpha of 0.5, a normal group ends at 0.25 and one
        // that ignores its parents at 0.5.
        if (g.ignoreParentGroups) {
            s.alpha = g.alpha;
            s.interactable = g.interactable;
            s.blocksRaycasts = g.blocksRaycasts;
        } else {
            s.alpha *= g.alpha;
            s.interactable = s.interactable && g.interactable;
            s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
        }
    }
    if (ui.selectable && ui.selectable->enabled()) ui.selectable->ApplyLook(s);
    if (ui.mask && ui.mask->enabled()) {
        Rect r = s.rect->rect();
        // The clip is the upright box around the four corners, so a 100 by 100 mask turned by 45
        // degrees clips to about 141 by 141. It uses world, not drawWorld, to keep press scaling
        // out of the clip.
        Vector2 c[4] = {s.world.Apply({r.xMin(), r.yMin()}), s.world.Apply({r.xMin(), r.yMax()}),
                        s.world.Apply({r.xMax(), r.yMax()}), s.world.Apply({r.xMax(), r.yMin()})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vector2& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        Rect box(x0, y0, x1 - x0, y1 - y0);
        s.clipsChildren = true;
        s.childClip = s.clipped ? Intersect(s.clip, box) : box;
    }
}

UINodeState UITree::RootState(const Canvas& canvas) {
    UINodeState s;
    if (canvas.isRootCanvas()) {
        s.rect = canvas.rectTransform();
        s.world = s.drawWorld = canvas.RootMatrix();
        ApplyOwn(s);
        return s;
    }
    // A nested canvas takes its state from the canvases above it; if StateOf refuses, the default
    // state with a null rect is returned.
    StateOf(canvas.rectTransform(), s);
    return s;
}

bool UITree::Enter(const UINodeState& parent, Transform* child, UINodeState& out) {
    GameObject* go = child->gameObject();
    // Checking activeSelf is enough here, because a walk from the top does not get below an
    // inactive parent.
    if (!go->activeSelf() || go->IsDestroyRequested()) return false;
    RectTransform* rt = RectTransform::Of(child);
    if (rt && rt->ui().canvas && rt->ui().canvas->DrawsOnItsOwn()) return false;
    Place(parent, child, rt, out);
    return true;
}

bool UITree::StateOf(const RectTransform* rect, UINodeState& out) {
    if (!rect) return false;
    std::vector<Transform*> chain;
    const Canvas* root = nullptr;
    for (Transform* t = rect->transform(); t; t = t->parent()) {
        chain.push_back(t);
        if (!t->gameObject()->activeSelf() || t->gameObject()->IsDestroyRequested()) return false;
        const RectTransform* rt = RectTransform::Of(t);
        if (const Canvas* c = rt ? rt->ui().canvas : nullptr; c && c->isRootCanvas()) {
            root = c;
            break;
        }
    }
    // The climb checked the objects up to the root canvas; this covers the ancestors above it. On
    // failure out is left untouched.
    if (!root || !root->gameObject()->activeInHierarchy()) return false;
    UINodeState s;
    s.rect = root->rectTransform();
    s.world = s.drawWorld = root->RootMatrix();
    ApplyOwn(s);
    // The chain runs from the object up to the root, so it is replayed backwards. The root, its
    // last entry, is already applied and is skipped: with 3 entries, i takes 1, then 0.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        UINodeState next;
        Place(s, chain[i], RectTransform::Of(chain[i]), next);
        s = next;
    }
    out = s;
    return true;
}

// Names are put in front while climbing, and the name of from is left out: from Panel to the Icon
// in its Row gives "Row/Icon".
std::optional<std::string> UITree::RelativePath(const Transform* from, const Transform* to) {
    if (!from || !to) return std::nullopt;
    std::string path;
    for (const Transform* t = to; t; t = t->parent()) {
        if (t == from) return path;
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    }
    return std::nullopt;
}

}  // namespace engine
