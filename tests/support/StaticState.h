#pragma once

// Puts back every process-wide state a test may have changed, as a fresh start of the game finds it:
// settings, player prefs, the system clocks, input and UI events, the scene registry, the service
// stand-ins, the default remote configuration and the statics the game layers register for a reset.
// Fixtures call it before they start an engine and after they stop it.
void ResetStaticState();
