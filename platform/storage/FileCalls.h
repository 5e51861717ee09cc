#pragma once

#include <functional>
#include <string_view>

namespace Platform {

// The system calls that the data folder's writes go through (AtomicFile and the save's backup link). A
// test can install a hook that is asked before each call and makes it fail with an errno of its choice,
// to see what a full or failing disk does at every step. Without a hook every call goes straight to the
// system. Safe from any thread.
enum class FileCall {
    CreateTemporary, // open of the temporary file next to the target
    Write,
    Sync, // fsync of the temporary file
    Close,
    Rename,     // the temporary file over the target
    OpenFolder, // open of the folder, to flush its entries
    SyncFolder,
    Link,       // the hard link that keeps the save's backup
    RenameLink, // that link over the old backup
};

std::string_view FileCallName(FileCall call);

class FileCalls {
public:
    // Returns 0 to let the call run, or the errno the call fails with.
    using Hook = std::function<int(FileCall)>;

    // Installs a hook (an empty one removes it).
    static void SetHook(Hook hook);
    // The errno the hook wants for this call, or 0.
    static int Fault(FileCall call);
};

} // namespace Platform
