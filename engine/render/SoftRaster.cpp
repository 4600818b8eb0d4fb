#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Positions in fixed point with 8 bits below the pixel; a pixel's centre is at +half.
constexpr int SUB = 8;
constexpr int64_t ONE = int64_t{1} << SUB, HALF = ONE / 2;
// Farther out, edge products could leave 64 bits; nothing the game draws comes near.
constexpr float FARTHEST = static_cast<float>(1 << 21);

enum Blend { NONE = 0, BLEND = 1, ADD = 2 };

inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The same by a floating-point division (far quicker than a 64-bit one), set right by multiplying.
inline int64_t QuickFloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = static_cast<int64_t>(static_cast<double>(a) / static_cast<double>(b));  // toward zero
    while (q * b > a) --q;
    while ((q + 1) * b <= a) ++q;
    return q;
}

// One edge a -> b: E(p) = dx (py - ay) - dy (px - ax), positive inside; a centre on the edge counts for
// a top or left edge only. Row by row, the last (or first) column inside is floor(c / k) for E at
// column 0 plus the bias, c, which grows by a fixed step a row: kept as quotient and remainder, it
// steps exactly without a division.
struct Edge {
    int64_t dx, dy, ax, ay, bias;  // set by Set
    int64_t c, k, quotient, rest, quotientStep, restStep;  // by Begin
    void Set(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        dx = x1 - x0;
        dy = y1 - y0;
        ax = x0;
        ay = y0;
        bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : -1;
    }
    void Begin(int64_t centreY) {
        c = dx * (centreY - ay) - dy * (HALF - ax) + bias;
        if (dy == 0) return;
        k = (dy > 0 ? dy : -dy) * ONE;
        quotient = QuickFloorDiv(c, k);
        rest = c - quotient * k;
        const int64_t step = dx * ONE;
        quotientStep = QuickFloorDiv(step, k);
        restStep = step - quotientStep * k;
    }
    void NextRow() {
        c += dx * ONE;
        if (dy == 0) return;
        quotient += quotientStep;
        rest += restStep;
        if (rest >= k) {
            rest -= k;
            ++quotient;
        }
    }
    // Narrows [left, right] to the pixels of the current row on the inside.
    void Span(int64_t& left, int64_t& right) const {
        if (dy == 0) {
            if (c < 0) right = left - 1;
        } else if (dy > 0) {
            right = std::min(right, quotient);
        } else {
            left = std::max(left, -quotient);
        }
    }
};

// A value across the triangle as a plane: value(x, y) = at0 + ddx (x - x0) + ddy (y - y0).
struct Plane {
    double at0, ddx, ddy;  // set before use
    void Set(const double* x, const double* y, double det, double f0, double f1, double f2) {
        at0 = f0;
        ddx = ((f1 - f0) * (y[2] - y[0]) - (f2 - f0) * (y[1] - y[0])) / det;
        ddy = ((f2 - f0) * (x[1] - x[0]) - (f1 - f0) * (x[2] - x[0])) / det;
    }
    double At(double px, double py, double x0, double y0) const { return at0 + ddx * (px - x0) + ddy * (py - y0); }
};

struct Setup {
    const RasterImage* texture = nullptr;
    double x0 = 0, y0 = 0;
    Plane r, g, b, a, u, v;  // the colour's when shaded, the texture's when textured
    uint32_t cr = 255, cg = 255, cb = 255, ca = 255;  // one colour
};

// Straight alpha over: channel = round((src a + dst (255 - a)) / 255), alpha = a + round(dst alpha
// (255 - a) / 255); red and blue, then alpha and green, in two 16-bit lanes of one multiply each.
inline uint32_t Over(uint32_t d, uint32_t sourceRB, uint32_t sourceAG, uint32_t keep) {
    uint32_t rb = (d & 0x00ff00ffu) * keep + sourceRB + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((d >> 8) & 0x00ff00ffu) * keep + sourceAG + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

inline void Put(uint32_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a, int blend) {
    if (blend == NONE) {
        *p = a << 24 | r << 16 | g << 8 | b;
    } else if (blend == BLEND) {
        if (a == 0) return;
        if (a == 255) {
            *p = 0xff000000u | r << 16 | g << 8 | b;
            return;
        }
        *p = Over(*p, (r << 16 | b) * a, (255u << 16 | g) * a, 255 - a);
    } else {
        const uint32_t d = *p;
        const uint32_t nr = std::min(255u, ((d >> 16) & 255) + Div255(r * a)),
                       ng = std::min(255u, ((d >> 8) & 255) + Div255(g * a)), nb = std::min(255u, (d & 255) + Div255(b * a));
        *p = (d & 0xff000000u) | nr << 16 | ng << 8 | nb;
    }
}

// One colour, no texture: a fill, or the same source over every pixel.
template <int Mode>
void FlatSpan(const Setup& s, uint32_t* row, int64_t left, int64_t right) {
    const uint32_t r = s.cr, g = s.cg, b = s.cb, a = s.ca;
    uint32_t* p = row + left;
    const int64_t count = right - left + 1;
    if (Mode == NONE || (Mode == BLEND && a == 255)) {
        std::fill_n(p, count, (Mode == NONE ? a : 255u) << 24 | r << 16 | g << 8 | b);
    } else if (Mode == BLEND) {
        if (a == 0) return;
        const uint32_t sourceRB = (r << 16 | b) * a, sourceAG = (255u << 16 | g) * a, keep = 255 - a;
        for (int64_t i = 0; i < count; ++i) p[i] = Over(p[i], sourceRB, sourceAG, keep);
    } else {
        for (int64_t i = 0; i < count; ++i) Put(p + i, r, g, b, a, Mode);
    }
}

template <bool Textured, bool Shaded, bool Modulate, int Mode>
void DrawSpan(const Setup& s, uint32_t* row, int64_t left, int64_t right, double centreY) {
    if constexpr (!Textured && !Shaded) {
        FlatSpan<Mode>(s, row, left, right);
        return;
    }
    // Values step in 16.16 fixed point from the row's value at x = 0, so a pixel's value is the same
    // wherever its span starts (a clip changes nothing).
    struct Step {
        int64_t at = 0, step = 0;
    };
    auto fixed = [](double v) {  // bounded, so that stepping across any row stays in 64 bits
        constexpr double LIMIT = 1099511627776.0;  // 2^40
        v *= 65536.0;
        return static_cast<int64_t>(std::nearbyint(v > LIMIT ? LIMIT : (v < -LIMIT ? -LIMIT : (v == v ? v : 0.0))));
    };
    auto start = [&](const Plane& p) {
        const int64_t step = fixed(p.ddx);
        return Step{fixed(p.At(0.5, centreY, s.x0, s.y0)) + step * left, step};
    };
    Step r, g, b, a, u, v;
    if constexpr (Shaded) {
        r = start(s.r);
        g = start(s.g);
        b = start(s.b);
        a = start(s.a);
    }
    const uint32_t* texels = nullptr;
    int64_t tw = 0, th = 0;
    if constexpr (Textured) {
        u = start(s.u);
        v = start(s.v);
        texels = s.texture->pixels;
        tw = s.texture->width;
        th = s.texture->height;
    }
    auto channel = [](Step& c) {
        const int64_t value = (c.at + 32768) >> 16;
        c.at += c.step;
        return static_cast<uint32_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
    };
    auto texel = [](Step& c, int64_t size) {
        const int64_t value = c.at >> 16;
        c.at += c.step;
        return value < 0 ? 0 : (value >= size ? size - 1 : value);
    };
    for (int64_t x = left; x <= right; ++x) {
        uint32_t cr = s.cr, cg = s.cg, cb = s.cb, ca = s.ca;
        if constexpr (Shaded) {
            cr = channel(r);
            cg = channel(g);
            cb = channel(b);
            ca = channel(a);
        }
        if constexpr (Textured) {
            const int64_t tx = texel(u, tw), ty = texel(v, th);
            const uint32_t t = texels[ty * tw + tx];
            if constexpr (Modulate) {
                cr = Div255(((t >> 16) & 255) * cr);
                cg = Div255(((t >> 8) & 255) * cg);
                cb = Div255((t & 255) * cb);
                ca = Div255((t >> 24) * ca);
            } else {
                cr = (t >> 16) & 255;
                cg = (t >> 8) & 255;
                cb = t & 255;
                ca = t >> 24;
            }
        }
        Put(row + x, cr, cg, cb, ca, Mode);
    }
}

using SpanFn = void (*)(const Setup&, uint32_t*, int64_t, int64_t, double);

template <bool Textured, bool Shaded, bool Modulate>
SpanFn ForBlend(int mode) {
    switch (mode) {
        case NONE: return DrawSpan<Textured, Shaded, Modulate, NONE>;
        case ADD: return DrawSpan<Textured, Shaded, Modulate, ADD>;
        default: return DrawSpan<Textured, Shaded, Modulate, BLEND>;
    }
}

SpanFn SpanFor(bool textured, bool shaded, bool modulate, int mode) {
    if (textured) {
        if (shaded) return ForBlend<true, true, true>(mode);
        return modulate ? ForBlend<true, false, true>(mode) : ForBlend<true, false, false>(mode);
    }
    return shaded ? ForBlend<false, true, false>(mode) : ForBlend<false, false, false>(mode);
}

int ModeOf(int blend) {
    if (blend == SDL_BLENDMODE_NONE) return NONE;
    if (blend == SDL_BLENDMODE_ADD) return ADD;
    return BLEND;
}

bool SameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

void DrawTriangle(const RasterTarget& target, const SDL_Rect& area, const SDL_Vertex* p[3],
                  const RasterImage* texture, int mode) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(p[i]->position.x) < FARTHEST) || !(std::fabs(p[i]->position.y) < FARTHEST)) return;
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = static_cast<int64_t>(std::nearbyint(p[i]->position.x * static_cast<float>(ONE)));
        Y[i] = static_cast<int64_t>(std::nearbyint(p[i]->position.y * static_cast<float>(ONE)));
    }
    int64_t area2 = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area2 == 0) return;
    if (area2 < 0) {  // one winding from here on
        std::swap(p[1], p[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area2 = -area2;
    }
    // Rows and columns whose centres the triangle's box holds, inside the area.
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int64_t colFrom = std::max<int64_t>(area.x, -FloorDiv(-(minX - HALF), ONE));
    const int64_t colTo = std::min<int64_t>(area.x + area.w - 1, FloorDiv(maxX - HALF, ONE));
    const int64_t rowFrom = std::max<int64_t>(area.y, -FloorDiv(-(minY - HALF), ONE));
    const int64_t rowTo = std::min<int64_t>(area.y + area.h - 1, FloorDiv(maxY - HALF, ONE));
    if (colFrom > colTo || rowFrom > rowTo) return;

    Edge edges[3];
    edges[0].Set(X[1], Y[1], X[2], Y[2]);
    edges[1].Set(X[2], Y[2], X[0], Y[0]);
    edges[2].Set(X[0], Y[0], X[1], Y[1]);

    Setup s;
    s.texture = texture;
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = static_cast<double>(X[i]) / ONE;
        y[i] = static_cast<double>(Y[i]) / ONE;
    }
    s.x0 = x[0];
    s.y0 = y[0];
    const double det = static_cast<double>(area2) / static_cast<double>(ONE * ONE);
    const bool shaded = !SameColour(p[0]->color, p[1]->color) || !SameColour(p[0]->color, p[2]->color);
    if (shaded) {
        s.r.Set(x, y, det, p[0]->color.r, p[1]->color.r, p[2]->color.r);
        s.g.Set(x, y, det, p[0]->color.g, p[1]->color.g, p[2]->color.g);
        s.b.Set(x, y, det, p[0]->color.b, p[1]->color.b, p[2]->color.b);
        s.a.Set(x, y, det, p[0]->color.a, p[1]->color.a, p[2]->color.a);
    } else {
        s.cr = p[0]->color.r;
        s.cg = p[0]->color.g;
        s.cb = p[0]->color.b;
        s.ca = p[0]->color.a;
    }
    const bool textured = texture && texture->pixels && texture->width > 0 && texture->height > 0;
    if (textured) {
        const double w = texture->width, h = texture->height;
        s.u.Set(x, y, det, p[0]->tex_coord.x * w, p[1]->tex_coord.x * w, p[2]->tex_coord.x * w);
        s.v.Set(x, y, det, p[0]->tex_coord.y * h, p[1]->tex_coord.y * h, p[2]->tex_coord.y * h);
    }
    const bool modulate = s.cr != 255 || s.cg != 255 || s.cb != 255 || s.ca != 255;
    const SpanFn span = SpanFor(textured, shaded, modulate, mode);
    for (Edge& e : edges) e.Begin(rowFrom * ONE + HALF);
    for (int64_t row = rowFrom; row <= rowTo; ++row) {
        int64_t left = colFrom, right = colTo;
        for (Edge& e : edges) {
            e.Span(left, right);
            e.NextRow();
        }
        if (left > right) continue;
        span(s, target.pixels + row * target.width, left, right, static_cast<double>(row) + 0.5);
    }
}

SDL_Rect Inside(const RasterTarget& target, const SDL_Rect& rect) {
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(target.width, rect.x + rect.w), y1 = std::min(target.height, rect.y + rect.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void SoftRaster::Triangles(const RasterTarget& target, const SDL_Rect& clip, const SDL_Vertex* vertices,
                           const int* indices, size_t indexCount, const RasterImage* texture, int blend) {
    const SDL_Rect area = Inside(target, clip);
    if (area.w <= 0 || area.h <= 0 || !target.pixels) return;
    const int mode = ModeOf(blend);
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const SDL_Vertex* p[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
        DrawTriangle(target, area, p, texture, mode);
    }
}

void SoftRaster::Fill(const RasterTarget& target, const SDL_Rect& rect, uint32_t argb) {
    const SDL_Rect r = Inside(target, rect);
    for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(target.pixels + static_cast<size_t>(y) * target.width + r.x, r.w, argb);
}

void SoftRaster::Copy(const RasterTarget& target, const uint32_t* from, const SDL_Rect& rect, uint8_t alpha) {
    const SDL_Rect r = Inside(target, rect);
    for (int y = r.y; y < r.y + r.h; ++y) {
        const size_t at = static_cast<size_t>(y) * target.width + r.x;
        if (alpha == 255) {
            std::memcpy(target.pixels + at, from + at, static_cast<size_t>(r.w) * sizeof(uint32_t));
            continue;
        }
        for (int x = 0; x < r.w; ++x) {
            const uint32_t s = from[at + x];
            Put(target.pixels + at + x, (s >> 16) & 255, (s >> 8) & 255, s & 255, Div255((s >> 24) * alpha), BLEND);
        }
    }
}

}  // namespace engine
