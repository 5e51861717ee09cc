#pragma once

#include "core/registry/IManager.h"
#include "core/storage/DataStorage.h"
#include "core/storage/IDataSaveSystem.h"
#include "platform/engine/Task.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Core::DataStorage {

// Keeps the save containers and the save file "data" in the persistent data folder.
//
// Writes: WriteToFile takes a snapshot of the storage root on the main thread (so the game may change its
// containers at once), the engine's worker turns the snapshot into the file image, and the image replaces
// "data" through a temporary file that is flushed and renamed over it, so a crash leaves the old or the
// new file, never a torn one. The file being replaced is kept as "data.bak" first. At most one write runs
// at a time: a request that meets a running write is remembered, and one more write of the state as it is
// then starts when the running one ends, so the last change always reaches the file. A failed write is
// logged and clears the flag, so the next request writes again. The run's last write (WriteBeforeQuit) is
// queued at once behind a running one, before the engine stops its worker, and no write follows it.
//
// Reads: a damaged "data" (or one that cannot be read at all: a folder, a FIFO, no permission, far too
// big) is moved aside as "data.damaged-<UTC time>" with an error line; the game then goes on from
// "data.bak" when that reads (put back as "data"), else from empty storage. A missing "data" next to a
// "data.bak" goes on from the backup too. A backup that cannot be kept at a write is a warning; the new
// "data" is still written. Repeated write failures are logged once, then once a minute.
//
// Main thread only (the worker sees the snapshot, nothing else).
class DataSaveSystem final : public IDataSaveSystem, public ManagersSystem::IManager {
public:
    static constexpr std::string_view FileName = "data";
    static constexpr std::string_view BackupFileName = "data.bak";
    static constexpr std::string_view DamagedPrefix = "data.damaged-";
    // A save is small (the biggest real one is about 12 KB); a bigger file is read as damage, which bounds
    // what a stray file in its place costs.
    static constexpr size_t MaxFileBytes = 4 << 20;

    // The file is "data" in the persistent data folder.
    DataSaveSystem();
    explicit DataSaveSystem(std::filesystem::path path);
    ~DataSaveSystem() override;
    DataSaveSystem(const DataSaveSystem&) = delete;
    DataSaveSystem& operator=(const DataSaveSystem&) = delete;

    void Load();
    // Reads the file into the storage root; errors pass to the caller.
    void ReadFromFile();

    void AddSaveContainer(std::shared_ptr<IDataSaveContainer> container) override;
    void RemoveDataSaveContainer(const IDataSaveContainer& container) override;
    void RemoveAll() override;

    // A fresh root holding GetInstance() of every registered container, in registration order.
    void UpdateStorage();
    // Starts the write of the storage root and returns at once.
    void WriteToFile();
    // At quit, before the worker stops: the storage root as it is now is queued for writing at once (after
    // a write still running, so it lands last), and no further write is chained.
    void WriteBeforeQuit();
    void Save() override;

    bool isWriting() const { return _write->writing; }
    // The last write started (invalid before the first); completes on the main thread.
    const Platform::Task<>& lastWrite() const { return _lastWrite; }
    const std::shared_ptr<DataStorage>& storage() const { return _storage; }
    const std::filesystem::path& path() const { return _path; }
    size_t containerCount() const { return _dataSaveContainers.size(); }

protected:
    Platform::Net::ObjectPtr FindStoredContainer(const std::type_info& type) const override;

private:
    std::filesystem::path BackupPath() const;
    // Moves the damaged file aside; the new name, or an empty path (and the reason) when it stays.
    std::filesystem::path SetAside(std::string& failure) const;
    bool RecoverFromBackup();
    void StartWrite();

    std::filesystem::path _path;
    std::shared_ptr<DataStorage> _storage;
    std::vector<std::shared_ptr<IDataSaveContainer>> _dataSaveContainers;
    // A failure that repeats (a full or read-only disk) is said once, then at most once a minute.
    class RepeatedReport {
    public:
        // Whether to say it now.
        bool Due();
        // Text for the report: how many went unsaid before it.
        std::string Suppressed() const;
        // The failure is over; true when it had been reported.
        bool Reset();

    private:
        bool _reported = false;
        std::chrono::steady_clock::time_point _last;
        int _suppressed = 0;
        int _shown = 0;
    };
    // Shared with the write's continuation, which may outlive the system (then `owner` is null).
    struct WriteState {
        RepeatedReport failureReports;
        RepeatedReport backupReports;
        bool writing = false;
        bool requested = false; // asked while writing: write again when this write ends
        bool closed = false;    // the quit-time write is queued: nothing follows it
        DataSaveSystem* owner = nullptr;
    };
    std::shared_ptr<WriteState> _write = std::make_shared<WriteState>();
    // Whether "data" holds a good save, which the next write keeps as "data.bak" (never a damaged file
    // that could not be moved aside).
    std::shared_ptr<bool> _fileIsGood = std::make_shared<bool>(false);
    Platform::Task<> _lastWrite;
};

} // namespace Core::DataStorage
