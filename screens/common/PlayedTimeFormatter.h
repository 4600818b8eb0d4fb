#pragma once

#include <string>

#include "screens/common/FormatStringLocalization.h"

// The term with a played time as {0}; writes on SetPlayedTime and on a language change only.
class PlayedTimeFormatter : public FormatStringLocalization {
public:
    std::string playedTime;

    void OnEnable() override;
    void UpdateLocalizedText() override;
    void SetPlayedTime(const std::string& time);

protected:
    bool WritesOnEnable() const override { return false; }
};
