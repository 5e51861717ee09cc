#pragma once

#include "platform/engine/Object.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace Platform {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A subscription owned by a subscriber that is not an engine object: removes its handler when it goes
// (or on Disconnect), and does nothing once the event itself is gone. Move-only.
class EventConnection {
public:
    EventConnection() = default;
    EventConnection(std::weak_ptr<std::function<void(uint64_t)>> remover, uint64_t token)
        : _remover(std::move(remover)), _token(token) {}
    EventConnection(EventConnection&& other) noexcept
        : _remover(std::move(other._remover)), _token(std::exchange(other._token, 0)) {}
    EventConnection& operator=(EventConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _remover = std::move(other._remover);
            _token = std::exchange(other._token, 0);
        }
        return *this;
    }
    ~EventConnection() { Disconnect(); }

    void Disconnect() {
        if (auto remover = _remover.lock(); remover && _token != 0) {
            (*remover)(_token);
        }
        _remover.reset();
        _token = 0;
    }
    bool Connected() const { return _token != 0 && !_remover.expired(); }

private:
    std::weak_ptr<std::function<void(uint64_t)>> _remover;
    uint64_t _token = 0;
};

// The game's multicast callback. Handlers run synchronously in subscription order. A handler may add or
// remove handlers (itself included) while the event is being raised: removed ones are not called from
// then on, added ones are called from the next raise. An exception from a handler travels to the
// raiser and the remaining handlers of that raise do not run. Main thread only.
//
// A subscription made by (object, method), or with an owner object, lives no longer than that object: the
// entry keeps the subscriber's slot and generation, as Ref does, so a subscriber destroyed before the
// publisher raises is never called, whether or not it removed itself. A subscriber that is not an
// engine object holds the EventConnection that Connect returns instead.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy has the handlers but none of the original's connections; connections stay with the original.
    Event(const Event& other) : _entries(other._entries), _lastToken(other._lastToken) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            _entries = other._entries;
            _lastToken = other._lastToken;
            _remover.reset();
        }
        return *this;
    }
    ~Event() = default;

    [[nodiscard]] EventConnection Connect(Handler handler) {
        EventToken token = Add(std::move(handler));
        if (!_remover) {
            _remover = std::make_shared<std::function<void(uint64_t)>>(
                [this](uint64_t id) { Remove(EventToken{id}); });
        }
        return EventConnection(_remover, token.id);
    }
    template <class T>
    [[nodiscard]] EventConnection Connect(T* object, void (T::*method)(Args...)) {
        return Connect([object, method](Args... args) { (object->*method)(args...); });
    }

    EventToken Add(Handler handler) {
        EventToken token{++_lastToken};
        _entries.push_back(Entry{std::move(handler), token.id, nullptr, {}, 0, 0, false});
        return token;
    }

    // A handler that belongs to `owner` (typically a lambda capturing it): dropped once the owner is gone.
    EventToken Add(const Object* owner, Handler handler) {
        EventToken token{++_lastToken};
        _entries.push_back(
            Entry{std::move(handler), token.id, owner, {}, owner->Slot(), owner->Generation(), false});
        return token;
    }

    template <class T>
    requires std::derived_from<T, Object>
    void Add(T* object, void (T::*method)(Args...)) {
        const Object* subscriber = object;
        _entries.push_back(Entry{[object, method](Args... args) { (object->*method)(args...); }, ++_lastToken,
                                 subscriber, KeyOf(method), subscriber->Slot(), subscriber->Generation(),
                                 false});
    }

    void Remove(EventToken token) {
        for (auto& entry : _entries) {
            if (entry.token == token.id && !entry.removed) {
                Drop(entry);
                return;
            }
        }
    }

    // Removes the most recent subscription of this (object, method) pair, if any.
    template <class T>
    requires std::derived_from<T, Object>
    void Remove(T* object, void (T::*method)(Args...)) {
        auto key = KeyOf(method);
        const Object* subscriber = object;
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (!it->removed && it->object == subscriber && it->method == key &&
                it->generation == subscriber->Generation()) {
                Drop(*it);
                return;
            }
        }
    }

    void Invoke(Args... args) {
        ++_raising;
        struct Guard {
            Event& event;
            ~Guard() {
                if (--event._raising == 0 && event._dirty) {
                    event.Compact();
                }
            }
        } guard{*this};
        // Handlers added during this raise sit past `count` and wait for the next one.
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            // A deque keeps running handlers in place while others are added.
            Entry& entry = _entries[i];
            if (entry.removed) {
                continue;
            }
            if (!Live(entry)) {
                Drop(entry);
                continue;
            }
            entry.handler(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t Count() const {
        size_t count = 0;
        for (const auto& entry : _entries) {
            count += !entry.removed && Live(entry) ? 1 : 0;
        }
        return count;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        for (auto& entry : _entries) {
            Drop(entry);
        }
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        Handler handler;
        uint64_t token;
        const void* object;
        MethodKey method;
        uint32_t slot;
        uint32_t generation;
        bool removed;
    };

    static bool Live(const Entry& entry) {
        return entry.object == nullptr || Object::IsAlive(entry.slot, entry.generation);
    }

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    void Drop(Entry& entry) {
        // The entry may be running right now: its callable is only freed once no raise is under way.
        entry.removed = true;
        _dirty = true;
        if (_raising == 0) {
            Compact();
        }
    }

    void Compact() {
        std::erase_if(_entries, [](const Entry& entry) { return entry.removed; });
        _dirty = false;
    }

    std::deque<Entry> _entries;
    uint64_t _lastToken = 0;
    // Shared with this event's connections; freed with the event, which tells them it is gone.
    std::shared_ptr<std::function<void(uint64_t)>> _remover;
    int _raising = 0;
    bool _dirty = false;
};

} // namespace Platform
