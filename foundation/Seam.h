#pragma once

#include <source_location>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "foundation/ManagerAccess.h"

// A need of a lower layer that a higher layer serves, through an interface I declared down here. The
// server plugs itself in: a component for as long as it lives (`Plug(this, this)` in its Awake), or
// app/ at start with an object that lives for the run. While nothing is plugged, Get reports once per
// calling file (naming the manager: IAdsManager reports "AdsManager") and returns null, so the
// caller skips the call.
template <class I>
class Seam {
public:
    // A server that lives for the rest of the run.
    static void Plug(I* server) {
        (void)reset_;  // instantiates the reset that unplugs it for a new session
        server_ = server;
        owner_.reset();
        owned_ = false;
    }
    // A component serving until it is destroyed.
    static void Plug(engine::Component* owner, I* server) {
        (void)reset_;
        server_ = server;
        owner_ = owner;
        owned_ = true;
    }
    // Unplugs `server` if it is the one plugged.
    static void Unplug(const I* server) {
        if (server_ == server) Plug(nullptr);
    }

    static I* Get(std::source_location where = std::source_location::current()) {
        I* server = Peek();
        if (!server) ReportMissingManager(Name(), where);
        return server;
    }
    // The server, without a report when there is none.
    static I* Peek() { return owned_ && !owner_ ? nullptr : server_; }

private:
    static std::string Name() {
        std::string name = TypeName<I>();
        if (name.size() > 1 && name[0] == 'I' && name[1] >= 'A' && name[1] <= 'Z') name.erase(0, 1);
        return name;
    }

    static inline I* server_ = nullptr;
    static inline engine::Ref<engine::Component> owner_;
    static inline bool owned_ = false;
    static inline const bool reset_ = engine::ProcessState::OnReset([] { Plug(nullptr); });
};
