#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Text;
}
class Localize;

// What the text formatters share: their text and term parts, and the language-change listener held
// while they are enabled.
class LanguageHook {
public:
    // Takes the owner's own text and term components where none is set; adds a term component when missing.
    static void FindParts(engine::Component& owner, engine::Ref<engine::Text>& text, engine::Ref<Localize>& localize);

    void Listen(std::function<void()> onLanguageChanged);
    void Stop();

private:
    int token_ = 0;
};
