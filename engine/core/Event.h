// A small typed event. Subscribing returns a move-only Subscription that unsubscribes when it is destroyed,
// so no connection outlives the component holding it. Raising is safe while handlers subscribe or
// unsubscribe: new handlers wait for the next raise, removed ones are skipped and pruned afterwards.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> state, std::function<void(void*)> remove)
        : state(std::move(state)), remove(std::move(remove)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state = std::move(other.state);
            remove = std::move(other.remove);
            other.state.reset();
            other.remove = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto locked = state.lock(); locked && remove) remove(locked.get());
        state.reset();
        remove = nullptr;
    }
    bool IsConnected() const { return !state.expired() && remove != nullptr; }

private:
    std::weak_ptr<void> state;
    std::function<void(void*)> remove;
};

template <typename... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::size_t id = ++state->nextId;
        state->slots.push_back({id, std::move(handler)});
        return Subscription(std::weak_ptr<void>(state),
                            [id](void* raw) { static_cast<State*>(raw)->Remove(id); });
    }

    // Subscriptions that live as long as the event (static services whose handlers are cleared explicitly).
    void SubscribeForever(Handler handler) { state->slots.push_back({++state->nextId, std::move(handler)}); }

    bool HasSubscribers() const {
        for (const auto& slot : state->slots)
            if (slot.handler) return true;
        return false;
    }

    void Raise(Args... args) {
        // Hold the state alive: a handler may destroy the object that owns this event.
        std::shared_ptr<State> keep = state;
        const std::size_t count = keep->slots.size();
        ++keep->raising;
        for (std::size_t i = 0; i < count && i < keep->slots.size(); ++i) {
            if (keep->slots[i].handler) {
                // Copy so that a handler unsubscribing itself does not destroy the callable it is running in.
                Handler handler = keep->slots[i].handler;
                handler(args...);
            }
        }
        if (--keep->raising == 0) keep->Prune();
    }

    void Clear() {
        for (auto& slot : state->slots)
            slot.handler = nullptr;
        if (state->raising == 0) state->Prune();
    }

private:
    struct Slot {
        std::size_t id;
        Handler handler;
    };
    struct State {
        std::vector<Slot> slots;
        std::size_t nextId = 0;
        int raising = 0;
        void Remove(std::size_t id) {
            for (auto& slot : slots)
                if (slot.id == id) slot.handler = nullptr;
            if (raising == 0) Prune();
        }
        void Prune() {
            std::erase_if(slots, [](const Slot& slot) { return !slot.handler; });
        }
    };
    std::shared_ptr<State> state;
};

} // namespace engine
