#pragma once

// The bomb warning popup the bomb tutorial opens over the board; the popup framework serves it.
class IBombWarningPopup {
public:
    virtual ~IBombWarningPopup() = default;
    // Creates and shows the popup; false when it could not be opened.
    virtual bool ShowBombWarning() = 0;
};
