#pragma once

// Plugs what the rewards and shop layer serves to the screens below it: the currency shop and the
// skip-ads offer every screen places (IScreenPopups). app/ calls this at start.
void PlugMetaSeams();
