#pragma once

// The click sound, the popup sound and the haptic pulse that button handlers begin with.
class UIFeedback {
public:
    static void Click();
    static void PopupClick();
    static void Vibrate();
};
