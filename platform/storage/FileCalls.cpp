/*
 * Lets an installed hook decide whether a file call should fail, and with which errno. SetHook
 * publishes the hook under a mutex and sets an atomic flag; Fault reads the flag first, so without
 * a hook it takes no lock.
 */
#include "platform/storage/FileCalls.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Platform {

namespace {

std::atomic<bool> hooked{false};
std::mutex hookMutex;
std::shared_ptr<FileCalls::Hook> currentHook;

} // namespace

std::string_view FileCallName(FileCall call) {
    switch (call) {
    case FileCall::CreateTemporary:
        return "open";
    case FileCall::Write:
        return "write";
    case FileCall::Sync:
        return "fsync";
    case FileCall::Close:
        return "close";
    case FileCall::Rename:
        return "rename";
    case FileCall::OpenFolder:
        return "open folder";
    case FileCall::SyncFolder:
        return "fsync folder";
    case FileCall::Link:
        return "link";
    case FileCall::RenameLink:
        return "rename link";
    }
    return "?";
}

void FileCalls::SetHook(Hook hook) {
    std::lock_guard lock(hookMutex);
    currentHook = hook ? std::make_shared<Hook>(std::move(hook)) : nullptr;
    hooked = currentHook != nullptr;
}

int FileCalls::Fault(FileCall call) {
    if (!hooked.load(std::memory_order_relaxed)) {
        return 0;
    }
    // The copy keeps the hook alive if another thread replaces it, and calling it outside the lock
    // lets it call SetHook without deadlock.
    std::shared_ptr<Hook> hook;
    {
        std::lock_guard lock(hookMutex);
        hook = currentHook;
    }
    return hook ? (*hook)(call) : 0;
}

} // namespace Platform
