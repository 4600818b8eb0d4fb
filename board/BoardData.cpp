/*
 * Finds holes and plates by id with a linear scan, returning the first match or null.
 */
#include "board/BoardData.h"

const BoardHoleData* BoardData::FindHole(int id) const {
    for (const auto& h : holes)
        if (h.id == id) return &h;
    return nullptr;
}

const BoardIronData* BoardData::FindIron(int id) const {
    for (const auto& i : irons)
        if (i.id == id) return &i;
    return nullptr;
}
