#pragma once

#include <string>

#include "engine/core/Component.h"

// A scene component holding a default ranking text; nothing reads it.
class RankingCloudManager : public engine::Component {
public:
    std::string RankingDefault;
};
