/*
 * Saves preferences at quit and drops their memory at reset.
 */
#include "engine/prefs/PrefsModule.h"

#include "engine/prefs/PlayerPrefs.h"

namespace engine {

void PrefsModule::OnQuit() { PlayerPrefs::Save(); }

void PrefsModule::OnReset() { PlayerPrefs::Reset(); }

}  // namespace engine
