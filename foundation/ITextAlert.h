#pragma once

#include <string>

// The toast of the screens layer (TextAlert::PushAlert) for the layers below it; app/ plugs it into
// Seam<ITextAlert>.
class ITextAlert {
public:
    virtual ~ITextAlert() = default;
    virtual void PushAlert(const std::string& text) = 0;
};
