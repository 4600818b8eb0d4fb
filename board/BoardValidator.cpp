/*
 * Checks a board and returns the first fault as text, or an empty string when it passes. Validate
 * works from cheap to costly: counts first, then the base plate, holes and plates one by one, then
 * the comparisons between pieces, and last ValidateObstacles. The order matters, because the
 * crossing and overlap tests compare pairs of edges and grow with the square of the points, so the
 * limits must already hold when they run. The geometry helpers share no state; they all build on
 * the sign of one cross product and on the even-odd test in Contains.
 */
#include "board/BoardValidator.h"

#include <cmath>
#include <set>

#include "board/BoardData.h"

namespace {

using engine::Vector2;

// Twice the signed area of triangle abc: positive when c lies left of the line from a to b,
// negative when right, zero when on it. For a (0,0), b (2,0) and c (1,1) it is 2 * 1 - 0 * 1 = 2.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Tests only the box around a and b, so the answer means something only for a point already known
// to lie on their line; SegmentsCross checks that first. The slack keeps a level or upright
// segment, whose box has no thickness, from missing a point through rounding.
bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::fmin(a.x, b.x) - 1e-6f <= p.x && p.x <= std::fmax(a.x, b.x) + 1e-6f &&
           std::fmin(a.y, b.y) - 1e-6f <= p.y && p.y <= std::fmax(a.y, b.y) + 1e-6f;
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // A true crossing needs the ends of each segment on opposite sides of the other. One pair
    // alone is not enough: a short segment can straddle the other's line far beyond its end.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    const float eps = 1e-7f;
    // The remaining cases are touches: an end whose cross product is nearly zero lies on the other
    // line, and the box test tells whether it lies within the segment. Shared end points therefore
    // count as crossing.
    if (std::fabs(d1) < eps && OnSegment(c, d, a)) return true;
    if (std::fabs(d2) < eps && OnSegment(c, d, b)) return true;
    if (std::fabs(d3) < eps && OnSegment(a, b, c)) return true;
    if (std::fabs(d4) < eps && OnSegment(a, b, d)) return true;
    return false;
}

// Stricter than finite: each axis must also stay within MAX_COORDINATE. Validate uses it for
// scales and sizes as well as positions.
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= BoardValidator::MAX_COORDINATE &&
           std::fabs(v.y) <= BoardValidator::MAX_COORDINATE;
}

std::vector<Vector2> Scaled(const std::vector<Vector2>& outline, Vector2 scale) {
    std::vector<Vector2> out;
    out.reserve(outline.size());
    for (Vector2 p : outline) out.push_back(Vector2::Scale(p, scale));
    return out;
}

// A plate's outline where it lies on the board: scaled, turned counter-clockwise, moved.
std::vector<Vector2> Placed(const BoardIronData& iron) {
    float turn = iron.rotation * engine::Mathf::Deg2Rad, c = std::cos(turn), s = std::sin(turn);
    std::vector<Vector2> out;
    out.reserve(iron.outline.size());
    for (Vector2 p : iron.outline) {
        // Scaling must come before turning, or an uneven scale would skew the plate. Point (1,0)
        // at scale 2, turned 90 degrees and moved by (3,0), becomes (2,0), then (0,2), then (3,2).
        Vector2 q = Vector2::Scale(p, iron.scale);
        out.push_back({iron.position.x + q.x * c - q.y * s, iron.position.y + q.x * s + q.y * c});
    }
    return out;
}

struct Box {
    Vector2 min, max;
    // Inclusive on every side, so boxes that merely touch still go on to the exact edge test.
    bool Meets(const Box& o) const { return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y; }
};

Box BoundsOf(const std::vector<Vector2>& outline) {
    // Starts from the first point, so the outline must not be empty; CountOverlaps leaves empty
    // ones out.
    Box box{outline.front(), outline.front()};
    for (Vector2 p : outline) {
        box.min = {std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y)};
        box.max = {std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y)};
    }
    return box;
}

bool Overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (size_t i = 0, n = a.size(); i < n; ++i)
        for (size_t j = 0, m = b.size(); j < m; ++j)
            if (SegmentsCross(a[i], a[(i + 1) % n], b[j], b[(j + 1) % m])) return true;
    // With no edges crossing, the outlines are either apart or one lies wholly inside the other,
    // so one point of each is enough to decide.
    return BoardValidator::Contains(b, a.front()) || BoardValidator::Contains(a, b.front());
}

std::string TooMany(size_t count, const std::string& what, size_t limit) {
    return "the board has " + std::to_string(count) + " " + what + ", more than the " + std::to_string(limit) +
           " a board may have";
}

}  // namespace

// The shoelace sum: positive for counter-clockwise outlines, negative for clockwise. The unit
// square from (0,0) gives 0 + 1 + 1 + 0 = 2, halved to 1. Summing in double limits the rounding
// when large products cancel.
float BoardValidator::SignedArea(const std::vector<Vector2>& outline) {
    double area = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

bool BoardValidator::Contains(const std::vector<Vector2>& outline, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, n = outline.size(), j = n - 1; i < n; j = i++) {
        Vector2 a = outline[i], b = outline[j];
        // Each edge crossed by a ray going right from p flips the answer. Counting an end as above
        // only when strictly higher makes a corner shared by two edges count consistently, and it
        // also rules out level edges, so the division never has a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::string BoardValidator::CheckOutline(const std::vector<Vector2>& outline) {
    size_t n = outline.size();
    if (n < 3) return "outline has " + std::to_string(n) + " points, at least 3 are needed";
    if (n > MAX_OUTLINE_POINTS)
        return "outline has " + std::to_string(n) + " points, more than the " + std::to_string(MAX_OUTLINE_POINTS) +
               " an outline may have";
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(outline[i])) return "outline point " + std::to_string(i) + " is not a finite coordinate within 100 units";
        if (std::fabs(outline[i].x) > MAX_OUTLINE_EXTENT || std::fabs(outline[i].y) > MAX_OUTLINE_EXTENT)
            return "outline point " + std::to_string(i) + " lies more than " + std::to_string(static_cast<int>(MAX_OUTLINE_EXTENT)) +
                   " units from the centre";
        // The next point may not have been checked yet. If it is not a number or infinite, this
        // comparison is false and the point is reported on its own turn.
        if (Vector2::Distance(outline[i], outline[(i + 1) % n]) <= MIN_POINT_DISTANCE)
            return "outline points " + std::to_string(i) + " and " + std::to_string((i + 1) % n) +
                   " are closer than " + std::to_string(MIN_POINT_DISTANCE);
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a point, which SegmentsCross would report as a touch. The
            // last edge also neighbours the first: with 4 points only the pairs 0-2 and 1-3 are
            // tested.
            bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (adjacent) continue;
            if (SegmentsCross(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
                return "outline edges " + std::to_string(i) + " and " + std::to_string(j) + " cross";
        }
    // Either winding is accepted, hence the absolute value. A triangle has only neighbouring
    // edges, so three points in a line get past the crossing test and are caught here.
    if (std::fabs(SignedArea(outline)) <= MIN_AREA) return "outline has no area";
    return {};
}

// Places every outline once up front, so the pair loop only compares. Validate passes MAX_OVERLAPS
// + 1, enough to know the limit is broken: 24 plates make 276 pairs, but counting ends at the 49th
// overlap.
size_t BoardValidator::CountOverlaps(const BoardData& board, size_t stopAfter) {
    std::vector<std::vector<Vector2>> placed;
    std::vector<Box> boxes;
    for (const auto& iron : board.irons) {
        if (iron.outline.empty()) continue;
        placed.push_back(Placed(iron));
        boxes.push_back(BoundsOf(placed.back()));
    }
    size_t count = 0;
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            // The box test comes first because it spares distant plates the comparison of every
            // edge with every other.
            if (!boxes[i].Meets(boxes[j]) || !Overlap(placed[i], placed[j])) continue;
            if (++count >= stopAfter) return count;
        }
    return count;
}

std::string BoardValidator::CheckNesting(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // This line must use the escape flag left by the previous character, so it comes
            // before the update. Of two backslashes in a row the second clears the flag, so a
            // quote after them closes the string; after a single backslash the quote stays part of
            // it.
            inString = escaped || c != '"';
            escaped = !escaped && c == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit itself is allowed: with the default of 16, the 17th bracket open at once
            // is refused.
            if (++depth > maxDepth) return "nests deeper than " + std::to_string(maxDepth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

std::string BoardValidator::Validate(const BoardData& board) {
    if (board.irons.empty()) return "the board has no plate";
    if (board.irons.size() > MAX_IRONS) return TooMany(board.irons.size(), "plates", MAX_IRONS);
    if (board.holes.size() > MAX_HOLES) return TooMany(board.holes.size(), "holes", MAX_HOLES);
    // Screws and outline points are totalled over the whole board, since many modest plates can
    // add up to too much: 24 plates of 22 points make 528, over the limit of 512.
    size_t screws = 0, points = 0;
    for (const auto& h : board.holes) screws += h.hasScrew;
    for (const auto& iron : board.irons) points += iron.outline.size();
    if (screws > MAX_SCREWS) return TooMany(screws, "screws", MAX_SCREWS);
    if (points > MAX_BOARD_POINTS) return TooMany(points, "plate outline points", MAX_BOARD_POINTS);
    if (board.numberIron != static_cast<int>(board.irons.size()))
        return "numberIron is " + std::to_string(board.numberIron) + " but the board has " +
               std::to_string(board.irons.size()) + " plates";
    if (std::string fault = CheckOutline(board.square.outline); !fault.empty()) return "base plate: " + fault;
    if (!Finite(board.square.position) || !Finite(board.bar.position)) return "base plate or bar position is not finite";
    if (!std::isfinite(board.bar.height) || board.bar.height <= 0) return "bar height must be above 0";

    std::set<int> holeIds;
    for (const auto& h : board.holes) {
        std::string where = "hole " + std::to_string(h.id);
        // Ids must be unique because keys and the tutorial refer to holes by id through FindHole.
        if (!holeIds.insert(h.id).second) return "duplicate hole id " + std::to_string(h.id);
        if (!Finite(h.position)) return where + ": position is not finite";
        if (h.hasIce && !h.hasScrew) return where + ": an ice hole needs a screw";
        if (h.hasAdsHole && h.hasScrew) return where + ": an extra hole cannot start with a screw";
    }
    bool anyScrew = false;
    for (const auto& h : board.holes) anyScrew = anyScrew || h.hasScrew;
    if (!anyScrew) return "no hole holds a screw";

    std::set<int> ironIds;
    for (const auto& iron : board.irons) {
        std::string where = "plate " + std::to_string(iron.id);
        if (!ironIds.insert(iron.id).second) return "duplicate plate id " + std::to_string(iron.id);
        if (!Finite(iron.position) || !std::isfinite(iron.rotation)) return where + ": pose is not finite";
        // A negative scale passes, as a mirrored plate. The lower bound also keeps the ice screw
        // test below from dividing by zero.
        if (!Finite(iron.scale) || std::fabs(iron.scale.x) < 0.05f || std::fabs(iron.scale.y) < 0.05f)
            return where + ": scale must be finite and at least 0.05";
        if (iron.layer < 0 || iron.layer > 10) return where + ": drawing layer must be 0 to 10";
        const std::string& pl = iron.physicsLayer;
        // The length is checked first, so reading the fifth character is within the string.
        if (pl.size() != 5 || pl.rfind("Iron", 0) != 0 || pl[4] < '1' || pl[4] > '9')
            return where + ": physics layer '" + iron.physicsLayer + "' is not one of Iron1 to Iron9";
        // The outline is checked at its final size because the limits are in board units: points
        // 0.004 apart at scale 0.5 end up 0.002 apart, under MIN_POINT_DISTANCE.
        if (std::string fault = CheckOutline(Scaled(iron.outline, iron.scale)); !fault.empty())
            return where + ": " + fault;
    }
    // Last, on outlines known to be few and sound.
    if (size_t overlaps = CountOverlaps(board, MAX_OVERLAPS + 1); overlaps > MAX_OVERLAPS)
        return "more than " + std::to_string(MAX_OVERLAPS) + " pairs of plates lie over each other, the most a board may have";

    // An ice screw cracks only through the plates it pins: one over no plate could never be lifted.
    for (const auto& h : board.holes) {
        if (!h.hasIce) continue;
        bool pinsPlate = false;
        for (const auto& iron : board.irons) {
            // Undoes Placed in reverse order, moving back, turning back and then dividing by the
            // scale, so the hole can be tested against the stored outline. With the plate at
            // (3,0), turned 90 degrees at scale 2, a hole at (3,2) becomes (0,2), (2,0) and then
            // (1,0).
            engine::Quaternion turn = engine::Quaternion::Euler(0, 0, -iron.rotation);
            engine::Vector3 local = turn * engine::Vector3(h.position.x - iron.position.x, h.position.y - iron.position.y, 0);
            engine::Vector2 p(local.x / iron.scale.x, local.y / iron.scale.y);
            pinsPlate = pinsPlate || Contains(iron.outline, p);
        }
        if (!pinsPlate) return "hole " + std::to_string(h.id) + ": an ice screw must pin a plate";
    }

    std::set<int> keyIds;
    for (const auto& key : board.keys) {
        std::string where = "key " + std::to_string(key.id);
        if (!keyIds.insert(key.id).second) return "duplicate key id " + std::to_string(key.id);
        if (!Finite(key.position)) return where + ": position is not finite";
        const BoardHoleData* hole = board.FindHole(key.hole);
        // Only key ids must differ; several keys may name the same locked hole.
        if (!hole || !hole->hasLock) return where + ": names no locked hole (" + std::to_string(key.hole) + ")";
    }
    return ValidateObstacles(board);
}

// Bombs, ice areas and arena locks are named in messages by their index, counted from 0.
std::string BoardValidator::ValidateObstacles(const BoardData& board) {
    if (board.bombs.size() > MAX_BOMBS) return TooMany(board.bombs.size(), "bombs", MAX_BOMBS);
    if (board.iceAreas.size() > MAX_ICE_AREAS) return TooMany(board.iceAreas.size(), "ice areas", MAX_ICE_AREAS);
    if (board.arenaLocks.size() > MAX_ARENA_LOCKS)
        return TooMany(board.arenaLocks.size(), "arena locks", MAX_ARENA_LOCKS);
    for (size_t i = 0; i < board.bombs.size(); ++i) {
        const BoardBombData& b = board.bombs[i];
        std::string where = "bomb " + std::to_string(i);
        if (!Finite(b.position) || !Finite(b.firstLocalPositionBoom)) return where + ": position is not finite";
        if (b.bombType != 0 && b.bombType != 1) return where + ": bombType must be 0 (timer) or 1 (move)";
        // The finite test is needed beside the range: a value that is not a number makes both
        // comparisons false and would pass. The same holds for the other ranges below.
        if (!std::isfinite(b.maxTimeAlive) || b.maxTimeAlive < 1 || b.maxTimeAlive > MAX_BOMB_COUNT)
            return where + ": maxTimeAlive must be 1 to " + std::to_string(static_cast<int>(MAX_BOMB_COUNT));
        // Unlike maxTimeAlive this may be zero or negative, down to minus MAX_BOMB_COUNT.
        if (!std::isfinite(b.timeDeath) || std::fabs(b.timeDeath) > MAX_BOMB_COUNT)
            return where + ": timeDeath is out of range";
        if (!std::isfinite(b.explosionRadius) || b.explosionRadius <= 0 || b.explosionRadius > MAX_BOMB_RADIUS)
            return where + ": explosionRadius must be above 0 and at most " +
                   std::to_string(static_cast<int>(MAX_BOMB_RADIUS));
        if (!std::isfinite(b.explosionForce) || b.explosionForce < 0 || b.explosionForce > MAX_BOMB_FORCE)
            return where + ": explosionForce must be 0 to " + std::to_string(static_cast<int>(MAX_BOMB_FORCE));
        if (b.requestCollisonNumber < -1000 || b.requestCollisonNumber > 1000)
            return where + ": requestCollisonNumber is out of range";
    }
    for (size_t i = 0; i < board.iceAreas.size(); ++i)
        if (std::string fault = CheckOutline(board.iceAreas[i].points); !fault.empty())
            return "ice area " + std::to_string(i) + ": " + fault;
    for (size_t i = 0; i < board.arenaLocks.size(); ++i) {
        const BoardArenaLockData& l = board.arenaLocks[i];
        std::string where = "arena lock " + std::to_string(i);
        if (!Finite(l.position) || !Finite(l.trigger)) return where + ": position is not finite";
        if (!Finite(l.triggerSize) || l.triggerSize.x <= 0 || l.triggerSize.y <= 0)
            return where + ": triggerSize must be above 0";
        if (l.NumberKey < 1 || l.NumberKey > static_cast<int>(MAX_LOCK_KEYS))
            return where + ": NumberKey must be 1 to " + std::to_string(MAX_LOCK_KEYS);
        // Each key needs its own picture; extra pictures are accepted, but their names are checked
        // too. NumberKey is known to be at least 1 here, so the cast cannot wrap.
        if (l.lockSprites.size() < static_cast<size_t>(l.NumberKey))
            return where + ": " + std::to_string(l.lockSprites.size()) + " padlock pictures for " +
                   std::to_string(l.NumberKey) + " keys";
        for (const std::string& name : l.lockSprites)
            if (name.empty() || name.size() > 64 || name.find("..") != std::string::npos ||
                name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_/-") !=
                    std::string::npos)
                return where + ": padlock picture '" + name.substr(0, 64) + "' is not a picture name";
        if (std::string fault = CheckOutline(l.area); !fault.empty()) return where + ": area " + fault;
    }
    if (board.tutorial) {
        const BoardTutorialData& t = *board.tutorial;
        if (t.kind != "move" && t.kind != "bomb") return "tutorial: kind must be \"move\" or \"bomb\"";
        // -1 means the tutorial names no hole, so there is nothing to look up.
        if (t.holePutUp != -1) {
            const BoardHoleData* hole = board.FindHole(t.holePutUp);
            if (!hole || !hole->hasScrew)
                return "tutorial: holePutUp names no hole with a screw (" + std::to_string(t.holePutUp) + ")";
        }
    }
    return {};
}
