#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

// Reads every pixel of a picture when it starts and keeps nothing (a check that the picture is readable).
class PixelRead : public engine::Component {
public:
    engine::TextureData img;

    void Start() override;
};
