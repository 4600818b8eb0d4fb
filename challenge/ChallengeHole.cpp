/*
 * Stores a hole's colour index and colour, tints its sprite if it has one, and renames its object.
 */
#include "challenge/ChallengeHole.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void ChallengeHole::SetupChallengeHole(int newId, engine::Color newColor) {
    currentColor = newColor;
    holeTypeId = newId;
    if (holeSpr) holeSpr->color = newColor;
    gameObject()->name = "Hole_" + std::to_string(newId);
}
