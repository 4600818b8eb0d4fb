#pragma once

#include <string>

#include "engine/core/Object.h"
#include "screens/popup/SingletonPopup.h"

namespace engine {
class Text;
}

class ExamplePopup : public ZumoPlugins::SingletonPopup<ExamplePopup> {
public:
    engine::Ref<engine::Text> content;
    // Writes the text into content and shows the popup over the others.
    void Show(const std::string& text);
    static engine::Prefab Template();
};
