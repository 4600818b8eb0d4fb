#pragma once

// Plugs what the services layer serves to the layers below it through their seams: the attribution
// events the board sends and the ad-revenue thresholds the save record leads to. The ad gate and the
// backend manager plug themselves while they live. app/ calls this at start; service tests do too.
void PlugServiceSeams();
