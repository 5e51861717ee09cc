#pragma once

#include "platform/engine/Awaiters.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Task.h"
#include "platform/engine/TypeName.h"
#include "platform/resources/Resources.h"

#include <string>

namespace Core::Utils {

// Asynchronous loads of assets by path, for code that awaits them (the config store, window templates).
class ResourceLoader {
public:
    // Game time between two looks at a running load.
    static constexpr double PollInterval = 0.01;
    // The loader stops waiting once it has looked this many times (about 100 s) and takes whatever the
    // request then holds.
    static constexpr int MaxPolls = 10000;

    // Starts the engine's asynchronous load of `path` and looks at it every PollInterval seconds of game
    // time; the first look comes after one interval, however early the load finishes. Completes with
    // the asset, or with null and a warning when there is none. An asset of another type than T fails
    // the task with an invalid-cast error. Main thread; the task completes on the main thread.
    template <class T>
    static Platform::Task<T*> Load(std::string path) {
        Platform::ResourceRequest request = Platform::Resources::LoadAsync<T>(path);
        int polls = 0;
        do {
            co_await Platform::Delay(PollInterval);
            ++polls;
        } while (!request.isDone() && polls <= MaxPolls);

        Platform::Object* asset = request.asset();
        if (asset == nullptr) {
            Platform::Log::Warning("Asset of type {0}  cant load by path {1}!", Platform::TypeName<T>(),
                                   path);
            co_return nullptr;
        }
        T* typed = dynamic_cast<T*>(asset);
        if (typed == nullptr) {
            throw Platform::InvalidCastException("Unable to cast object of type '" +
                                                 Platform::DottedTypeName(typeid(*asset)) + "' to type '" +
                                                 Platform::TypeName<T>() + "'.");
        }
        co_return typed;
    }
};

} // namespace Core::Utils
