/*
 * Works out which screen rectangles must be redrawn by comparing the batches of one frame with
 * those of the frame before. FindRuns must have run on the batches being compared, because Between
 * takes its damage from the run bounds stored there. Between pairs batches by index, compares
 * state first and triangles second, and passes the bounds of what differs to Add, which joins
 * close rectangles and keeps the set small. Separately, TakenForRectangle and FormsRectangle judge
 * whether two consecutive triangles pass as a rectangle.
 */
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Bytes are compared, so 0.0 against -0.0 counts as a change; the cost is only a needless redraw.
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) { return std::memcmp(&a, &b, sizeof(SDL_Vertex)) == 0; }

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Neither rectangle may be empty: an empty one at the origin would still stretch the result to (0,
// 0).
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return !Empty(Intersection(a, b)); }

long long AreaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

}  // namespace

// SDL 2.26's software path takes two consecutive triangles for a rectangle when they share exactly
// two vertex indices and the corner left over in each lines up with the top-left and bottom-right
// corners it picks; it then copies or fills that rectangle instead (even when the pair is not quite
// one). The same test, without its further checks of colour and texture size, so it never says no
// where SDL would say yes.
bool SubmittedBatch::TakenForRectangle(int first) const {
    const SubmittedBatch& b = *this;
    const int* prev = &b.indices[static_cast<size_t>(first * 3)];
    const int* cur = prev + 3;
    int shared = 0;
    // For a quad indexed 0, 1, 2, 0, 2, 3 the shared vertices are 0 and 2, and the corners left
    // over are 3 in cur and 1 in prev.
    for (int j = 0; j < 3; ++j) shared += prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2];
    if (shared != 2) return false;
    auto at = [&](int k) { return b.vertices[static_cast<size_t>(k)].position; };
    const SDL_FPoint p0 = at(cur[0]), p1 = at(cur[1]), p2 = at(cur[2]);
    int a, z;  // top-left and bottom-right, as SDL picks them
    if (p0.x <= p1.x && p0.y <= p1.y) a = (p0.x <= p2.x && p0.y <= p2.y) ? cur[0] : cur[2];
    else a = (p1.x <= p2.x && p1.y <= p2.y) ? cur[1] : cur[2];
    if (p0.x >= p1.x && p0.y >= p1.y) z = (p0.x >= p2.x && p0.y >= p2.y) ? cur[0] : cur[2];
    else z = (p1.x >= p2.x && p1.y >= p2.y) ? cur[1] : cur[2];
    const int c = (cur[0] != a && cur[0] != z) ? cur[0] : (cur[1] != a && cur[1] != z) ? cur[1] : cur[2];
    const int c2 = (prev[0] != a && prev[0] != z) ? prev[0] : (prev[1] != a && prev[1] != z) ? prev[1] : prev[2];
    const SDL_FPoint pa = at(a), pz = at(z);
    auto corner = [&](int k) {
        const SDL_FPoint p = at(k);
        return (pa.x == p.x && pz.y == p.y) || (pa.y == p.y && pz.x == p.x);
    };
    return corner(c) && corner(c2);
}

// Stricter than TakenForRectangle: the vertices that are not shared must sit exactly on the two
// corners the diagonal leaves free, one on each. With a diagonal from (0, 0) to (10, 10) those are
// (10, 0) and (0, 10); a pair with both at (10, 0) fails here. Triangle first + 1 must exist.
bool SubmittedBatch::FormsRectangle(int first) const {
    const int* prev = &indices[static_cast<size_t>(first * 3)];
    const int* cur = prev + 3;
    int shared[2], count = 0, other = -1;
    for (int j = 0; j < 3; ++j) {
        if (prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2]) {
            if (count < 2) shared[count] = prev[j];
            ++count;
        } else {
            other = prev[j];
        }
    }
    int otherCur = -1;
    for (int j = 0; j < 3; ++j)
        if (cur[j] != shared[0] && cur[j] != shared[1]) otherCur = cur[j];
    if (count != 2 || other < 0 || otherCur < 0) return false;
    auto at = [&](int k) { return vertices[static_cast<size_t>(k)].position; };
    const SDL_FPoint a = at(shared[0]), z = at(shared[1]), p = at(other), q = at(otherCur);
    if (a.x == z.x || a.y == z.y) return false;  // the shared edge must be a diagonal
    auto is = [](SDL_FPoint v, float x, float y) { return v.x == x && v.y == y; };
    return (is(p, a.x, z.y) && is(q, z.x, a.y)) || (is(p, z.x, a.y) && is(q, a.x, z.y));
}

namespace {

// Every batch's runs as damage.
void AddAll(const SubmittedBatch& b, std::vector<SDL_Rect>& out) {
    for (const SubmittedBatch::Run& r : b.runs) FrameDamage::Add(out, r.bounds);
}

// Runs of a batch holding a changed triangle (flags over triangles; past the end counts as changed).
void AddChanged(const SubmittedBatch& b, const std::vector<int>& changedBefore, std::vector<SDL_Rect>& out) {
    for (const SubmittedBatch::Run& r : b.runs) {
        // The entries count the changed triangles before each index, so a difference counts those
        // inside the run. If only triangle 2 of four changed they are 0, 0, 0, 1, 1: run 2 to 2
        // gives 1 and run 3 to 3 gives 0.
        int changed = changedBefore[static_cast<size_t>(r.last + 1)] - changedBefore[static_cast<size_t>(r.first)];
        if (changed > 0) FrameDamage::Add(out, r.bounds);
    }
}

}  // namespace

void SubmittedBatch::FindRuns(int outputWidth, int outputHeight) {
    runs.clear();
    const int triangles = static_cast<int>(indices.size() / 3);
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    const SDL_Rect limit = clipped ? Intersection(clip, output) : output;
    // Each triangle is its own run, so a small change damages only its own box.
    for (int t = 0; t < triangles; ++t) runs.push_back({t, t, {}});
    for (Run& run : runs) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool any = false;
        for (int i = run.first * 3; i < run.last * 3 + 3; ++i) {
            const SDL_FPoint& p = vertices[static_cast<size_t>(indices[static_cast<size_t>(i)])].position;
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                // One non-finite position makes the box cover the whole limit, since the extent
                // drawn cannot be told.
                x0 = y0 = -1e9f;
                x1 = y1 = 1e9f;
                any = true;
                break;
            }
            x0 = any ? std::min(x0, p.x) : p.x;
            y0 = any ? std::min(y0, p.y) : p.y;
            x1 = any ? std::max(x1, p.x) : p.x;
            y1 = any ? std::max(y1, p.y) : p.y;
            any = true;
        }
        // A pixel of margin for the rasteriser's rounding on every side.
        auto low = [](float v) { return static_cast<int>(std::max(-1e8f, std::floor(v))) - 1; };
        // With the margin, a span from 10.2 to 20.5 becomes 9 to 22.
        auto high = [](float v) { return static_cast<int>(std::min(1e8f, std::ceil(v))) + 1; };
        SDL_Rect box{low(x0), low(y0), high(x1) - low(x0), high(y1) - low(y0)};
        run.bounds = Intersection(box, limit);
    }
    bounds = {};
    // Runs clipped away are left out, as their zero-sized boxes would stretch the union.
    for (const Run& run : runs)
        if (!Empty(run.bounds)) bounds = Empty(bounds) ? run.bounds : Union(bounds, run.bounds);
}

bool SubmittedBatch::SameState(const SubmittedBatch& o) const {
    return texture == o.texture && revision == o.revision && blend == o.blend && clipped == o.clipped &&
           (!clipped || (clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h)) &&
           split == o.split && prepared == o.prepared;
}

bool SubmittedBatch::SameTriangles(const SubmittedBatch& o) const {
    return vertices.size() == o.vertices.size() && indices == o.indices &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}

std::vector<SDL_Rect> FrameDamage::Between(const std::vector<SubmittedBatch>& before,
                                           const std::vector<SubmittedBatch>& now, int outputWidth, int outputHeight) {
    std::vector<SDL_Rect> damage;
    std::vector<int> changedBefore;
    const size_t batches = std::max(before.size(), now.size());
    const long long most = static_cast<long long>(outputWidth) * outputHeight;
    for (size_t i = 0; i < batches; ++i) {
        // Add keeps the rectangles apart, so Area counts no pixel twice. Above 60 percent of the
        // output, that is more than 600000 pixels of 1000 by 1000, one full rectangle replaces the
        // set.
        if (Area(damage) * 10 > most * 6) return {SDL_Rect{0, 0, outputWidth, outputHeight}};  // redrawn whole
        if (i >= before.size()) {
            AddAll(now[i], damage);
            continue;
        }
        if (i >= now.size()) {
            AddAll(before[i], damage);
            continue;
        }
        // The flag skips every comparison, so it may be set only when the batch equals the one at
        // this index before.
        if (now[i].unchanged) continue;
        const SubmittedBatch &a = before[i], &b = now[i];
        if (!a.SameState(b)) {
            // The old area is damaged as well as the new, so that what lay beneath shows again.
            AddAll(a, damage);
            AddAll(b, damage);
            continue;
        }
        if (a.SameTriangles(b)) continue;
        const size_t ta = a.indices.size() / 3, tb = b.indices.size() / 3, triangles = std::max(ta, tb);
        changedBefore.assign(triangles + 1, 0);
        for (size_t t = 0; t < triangles; ++t) {
            // A triangle found in only one frame counts as changed, which also stops the loop
            // below from reading past the shorter list.
            bool changed = t >= ta || t >= tb;
            for (size_t k = 0; k < 3 && !changed; ++k)
                changed = !SameVertex(a.vertices[static_cast<size_t>(a.indices[t * 3 + k])],
                                      b.vertices[static_cast<size_t>(b.indices[t * 3 + k])]);
            changedBefore[t + 1] = changedBefore[t] + (changed ? 1 : 0);
        }
        AddChanged(a, changedBefore, damage);
        AddChanged(b, changedBefore, damage);
    }
    return damage;
}

// Adds one rectangle to a set of at most MAX_RECTANGLES, joining it with those it overlaps or nears.
void FrameDamage::Add(std::vector<SDL_Rect>& set, SDL_Rect r) {
    constexpr int NEAR = 8;  // rectangles this close are drawn as one
    if (Empty(r)) return;
    for (size_t i = 0; i < set.size();) {
        // A rectangle ending at x = 10 grows to 18, so one starting at 15 is joined with it.
        SDL_Rect grown{set[i].x - NEAR, set[i].y - NEAR, set[i].w + 2 * NEAR, set[i].h + 2 * NEAR};
        if (Overlap(grown, r)) {
            r = Union(r, set[i]);
            set.erase(set.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;  // the larger one may now reach others
        } else {
            ++i;
        }
    }
    set.push_back(r);
    if (set.size() <= static_cast<size_t>(MAX_RECTANGLES)) return;
    size_t bi = 0, bj = 1;
    // Members do not overlap here, so growth is never negative and -1 can mean that no pair has
    // been tried.
    long long least = -1;
    for (size_t i = 0; i < set.size(); ++i)
        for (size_t j = i + 1; j < set.size(); ++j) {
            long long growth = AreaOf(Union(set[i], set[j])) - AreaOf(set[i]) - AreaOf(set[j]);
            if (least < 0 || growth < least) {
                least = growth;
                bi = i;
                bj = j;
            }
        }
    SDL_Rect joined = Union(set[bi], set[bj]);
    // The later index goes first, because erasing bi would shift bj.
    set.erase(set.begin() + static_cast<std::ptrdiff_t>(bj));
    set.erase(set.begin() + static_cast<std::ptrdiff_t>(bi));
    // The joined box may now reach others, so it goes through Add again; with two members removed
    // the set stays within the limit and the recursion ends.
    Add(set, joined);
}

long long FrameDamage::Area(const std::vector<SDL_Rect>& rects) {
    long long area = 0;
    for (const SDL_Rect& r : rects) area += AreaOf(r);
    return area;
}

}  // namespace engine
