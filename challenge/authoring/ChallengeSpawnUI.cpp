/*
 * Forwards the buttons to the ChallengeSpawn singleton, clearing first because its Spawn adds to
 * the existing holes and palette.
 */
#include "challenge/authoring/ChallengeSpawnUI.h"

#include "challenge/authoring/ChallengeSpawn.h"

void ChallengeSpawnUI::Spawn() {
    Clear();
    if (ChallengeSpawn* spawn = ChallengeSpawn::Get()) spawn->Spawn();
}

void ChallengeSpawnUI::Clear() {
    if (ChallengeSpawn* spawn = ChallengeSpawn::Get()) spawn->ClearLevel();
}

void ChallengeSpawnUI::Sample() {
    isSample = !isSample;
    if (sampleHolder) sampleHolder->SetActive(isSample);
}
