#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>

namespace Platform {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The game's multicast callback. Handlers run synchronously in subscription order. A handler may add or
// remove handlers (itself included) while the event is being raised: removed ones are not called from
// then on, added ones are called from the next raise. An exception from a handler travels to the
// raiser and the remaining handlers of that raise do not run. Main thread only.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) {
        EventToken token{++_lastToken};
        _entries.push_back(Entry{std::move(handler), token.id, nullptr, {}, false});
        return token;
    }

    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        _entries.push_back(Entry{[object, method](Args... args) { (object->*method)(args...); }, ++_lastToken,
                                 object, KeyOf(method), false});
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
    void Remove(T* object, void (T::*method)(Args...)) {
        auto key = KeyOf(method);
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (!it->removed && it->object == object && it->method == key) {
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
            if (!_entries[i].removed) {
                _entries[i].handler(args...);
            }
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t Count() const {
        size_t count = 0;
        for (const auto& entry : _entries) {
            count += entry.removed ? 0 : 1;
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
        bool removed;
    };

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
    int _raising = 0;
    bool _dirty = false;
};

} // namespace Platform
