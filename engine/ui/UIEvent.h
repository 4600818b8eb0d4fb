#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks invoked in the order they were added (a button's onClick, a value changed...).
template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Callback callback) {
        listeners_.push_back({++nextId_, std::move(callback)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // A copy is invoked, so a listener may add or remove listeners.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.callback) e.callback(args...);
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

}  // namespace engine
