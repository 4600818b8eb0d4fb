#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// Two lines suggesting a booster and what it costs in tickets or silver tickets; no behaviour of its own.
class PopupSugguestBoosterUI : public engine::Component {
public:
    engine::Ref<engine::Text> ticketText;
    engine::Ref<engine::Text> silverTicketText;

    // The two lines, each a term, under `parent`.
    static PopupSugguestBoosterUI* Create(engine::Transform* parent, const std::string& name,
                                          const std::string& ticketTerm, const std::string& silverTicketTerm);
};
