#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

bool Screenshot::SaveLastFrame(const std::string& path) {
    if (path.empty()) return false;
    OffscreenTarget target(Renderer::screenWidth(), Renderer::screenHeight());
    if (!target.ok()) return false;
    target.Draw(Renderer::LastFrame(), Renderer::clearColor());
    bool ok = target.SavePng(path);
    if (ok) Log::Info("Render: screenshot written to " + path);
    return ok;
}

}  // namespace engine
