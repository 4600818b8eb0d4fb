#include "engine/input/InputModule.h"

#include "engine/input/Input.h"

namespace engine {

void InputModule::OnInput() { Input::BeginFrame(); }

// Focus loss while a button is held would otherwise leave it stuck down.
void InputModule::OnPause(bool paused) {
    if (paused) {
        Vector3 p = Input::mousePosition();
        for (int b = 0; b < 3; ++b)
            if (Input::GetMouseButton(b)) Input::InjectPointerUp(p.x, p.y, b);
    }
}

void InputModule::OnReset() { Input::Reset(); }

}  // namespace engine
