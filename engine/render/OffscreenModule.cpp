/*
 * Connects the renderer to an offscreen target: the target's size becomes the screen size, and
 * each draw takes the main camera's background as the clear colour.
 */
#include "engine/render/OffscreenModule.h"

#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

OffscreenModule::OffscreenModule(int width, int height) : target_(std::make_unique<OffscreenTarget>(width, height)) {
    Renderer::SetScreenSize(target_->width(), target_->height());
}

// Defined here because unique_ptr needs the complete OffscreenTarget to delete it.
OffscreenModule::~OffscreenModule() = default;

bool OffscreenModule::ok() const { return target_->ok(); }

void OffscreenModule::OnDraw() {
    Renderer::SetClearColor(Camera::main()->backgroundColor);
    target_->Draw(Renderer::BuildFrame(), Renderer::clearColor());
}

}  // namespace engine
