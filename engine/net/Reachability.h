#pragma once

namespace engine {

// Whether the device reports a network. The desktop stand-in never probes the internet: it says
// online until a test (or a flag) switches it off.
class Reachability {
public:
    static bool IsOnline();
    static void SetOnline(bool online);
};

}  // namespace engine
