#pragma once

// Plugs the home screen's popups of meta/ and challenge/ into Seam<IHomePopups>.
void PlugHomePopups();
