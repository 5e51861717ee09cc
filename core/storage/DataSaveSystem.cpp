/*
 * Holds the game's save state as one storage root and moves it between memory and disk. Loading
 * fills the root from the save file, its backup or nothing, and containers are then looked up in
 * it by type. Saving goes the other way: a new root is collected from the registered containers,
 * snapshotted, and handed to the worker, whose completion updates the shared write state and may
 * start another write. That state and the good-file flag are held by shared pointers, so a
 * completion can run after the system is gone.
 */
#include "core/storage/DataSaveSystem.h"

#include "core/storage/BinarySerializer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"
#include "platform/nrbf/SaveFileError.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>
#include <unistd.h>

namespace Core::DataStorage {

using namespace Platform;

namespace {

// UTC time in a form without colons or spaces, fit for a file name: 07:09:11 ends the text as
// T070911Z.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

DataSaveSystem::DataSaveSystem() : DataSaveSystem(DataFolder::File(FileName)) {}

DataSaveSystem::DataSaveSystem(std::filesystem::path path) : _path(std::move(path)) {
    _write->owner = this;
}

DataSaveSystem::~DataSaveSystem() {
    // A write may still be running; its continuation keeps the shared state alive and checks this
    // pointer before calling back into the system.
    _write->owner = nullptr;
}

std::filesystem::path DataSaveSystem::BackupPath() const {
    return _path.parent_path() / BackupFileName;
}

void DataSaveSystem::Load() {
    std::vector<std::filesystem::path> stale = AtomicFile::RemoveStaleTemporaries(_path.parent_path());
    if (!stale.empty()) {
        Log::Info("Removed {} temporary file(s) that an interrupted write left in {}.", stale.size(),
                  _path.parent_path().string());
    }
    std::error_code ignored;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // present and takes the read path below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_path, ignored))) {
        // No save, but a backup: a run stopped between moving a damaged save aside and putting the backup
        // back. The backup is the player's progress, not a first launch.
        if (std::filesystem::exists(std::filesystem::symlink_status(BackupPath(), ignored))) {
            Log::Warning("The save file {} is missing; trying its backup {}.", _path.string(),
                         BackupFileName);
            if (RecoverFromBackup()) {
                return;
            }
        }
        // Storage that is already in memory survives a load that finds no file.
        if (_storage == nullptr) {
            _storage = std::make_shared<DataStorage>();
        }
        return;
    }
    std::string damage;
    try {
        ReadFromFile();
        *_fileIsGood = true;
        return;
    } catch (const Nrbf::SaveFileError& error) {
        damage = error.what();
    } catch (const InvalidCastException& error) {
        damage = error.what();
    } catch (const std::system_error& error) {
        // Unreadable, a folder, a FIFO, far too big: not a save the game can use, kept aside like one.
        damage = error.what();
    }
    std::string failure;
    // This comes before the recovery because RecoverFromBackup puts the backup in the save's place
    // only when nothing is left there.
    std::filesystem::path aside = SetAside(failure);
    if (!aside.empty()) {
        Log::Error("The save file {} is damaged ({}); it was moved aside as {}.", _path.string(), damage,
                   aside.filename().string());
    } else {
        Log::Error("The save file {} is damaged ({}) and could not be moved aside: {}.", _path.string(),
                   damage, failure);
    }
    if (RecoverFromBackup()) {
        return;
    }
    _storage = std::make_shared<DataStorage>();
    Log::Warning("No readable backup of the save file: the game starts from empty storage.");
}

std::filesystem::path DataSaveSystem::SetAside(std::string& failure) const {
    std::filesystem::path base = _path.parent_path() / (std::string(DamagedPrefix) + UtcStamp());
    std::filesystem::path target = base;
    std::error_code error;
    // Renaming onto an existing name could replace an earlier damaged file, so a taken name gets a
    // suffix: the plain stamp first, then "-1", then "-2". An error from exists() reads as false
    // and ends the loop, leaving the rename to report the problem.
    for (int i = 1; std::filesystem::exists(target, error); ++i) {
        target = base;
        target += "-" + std::to_string(i);
    }
    std::filesystem::rename(_path, target, error);
    if (error) {
        failure = error.message();
        return {};
    }
    return target;
}

bool DataSaveSystem::RecoverFromBackup() {
    std::filesystem::path backup = BackupPath();
    // Declared outside the try because the same bytes, not a new serialization, are written back
    // as the save further down.
    std::optional<std::vector<std::byte>> bytes;
    try {
        bytes = AtomicFile::ReadAll(backup, MaxFileBytes);
        if (!bytes) {
            return false;
        }
        _storage = BinarySerializer::Deserialize<DataStorage>(*bytes);
        // A backup whose stored root is null still counts as recovered, with empty storage.
        if (_storage == nullptr) {
            _storage = std::make_shared<DataStorage>();
        }
    } catch (const std::exception& error) {
        Log::Warning("The backup {} cannot be used either: {}", backup.string(), error.what());
        return false;
    }
    // The backup becomes the save again, so a crash before the next write still finds it. Should that
    // fail, the game still goes on from the backup, which stays as it is until a save is written.
    std::error_code ignored;
    // The damaged save could not be moved, so it is left alone and the game runs on the backup's
    // contents in memory. With the flag false, the next write skips the backup step and cannot
    // replace the good backup with the damaged file.
    if (std::filesystem::exists(std::filesystem::symlink_status(_path, ignored))) {
        *_fileIsGood = false;
        Log::Warning("The game goes on from the backup {}.", backup.filename().string());
        return true;
    }
    try {
        AtomicFile::Write(_path, *bytes);
        *_fileIsGood = true;
        Log::Warning("The game goes on from the backup {}.", backup.filename().string());
    } catch (const std::exception& error) {
        *_fileIsGood = false;
        Log::Warning("The game goes on from the backup {}, which could not be put back as {}: {}",
                     backup.filename().string(), _path.filename().string(), error.what());
    }
    return true;
}

void DataSaveSystem::ReadFromFile() {
    auto bytes = AtomicFile::ReadAll(_path, MaxFileBytes);
    // The file can vanish between Load's check and this read; it is then handed to the
    // deserializer as a stream of zero bytes.
    if (!bytes) {
        bytes.emplace();
    }
    _storage = BinarySerializer::Deserialize<DataStorage>(*bytes);
}

// Searches the storage root, not the registered containers. The dynamic type must match exactly,
// so an object of a derived class is not found, and the first match wins.
Net::ObjectPtr DataSaveSystem::FindStoredContainer(const std::type_info& type) const {
    if (_storage == nullptr || _storage->containers == nullptr) {
        return nullptr;
    }
    for (const Net::ObjectPtr& container : *_storage->containers) {
        if (container == nullptr) {
            continue;
        }
        const Net::Object& object = *container;
        if (typeid(object) == type) {
            return container;
        }
    }
    return nullptr;
}

void DataSaveSystem::AddSaveContainer(std::shared_ptr<IDataSaveContainer> container) {
    _dataSaveContainers.push_back(std::move(container));
}

// Matches by identity and removes one entry, so a container that was added twice stays registered
// once.
void DataSaveSystem::RemoveDataSaveContainer(const IDataSaveContainer& container) {
    for (auto it = _dataSaveContainers.begin(); it != _dataSaveContainers.end(); ++it) {
        if (it->get() == &container) {
            _dataSaveContainers.erase(it);
            return;
        }
    }
}

void DataSaveSystem::RemoveAll() {
    _dataSaveContainers.clear();
}

// The new root replaces the old one only after every container has answered, so an exception on
// the way leaves the old root in place. Whatever is not registered at this moment, loaded data
// included, is absent from the new root.
void DataSaveSystem::UpdateStorage() {
    auto storage = std::make_shared<DataStorage>();
    for (const auto& container : _dataSaveContainers) {
        storage->containers->Add(container->GetInstance());
    }
    _storage = std::move(storage);
}

void DataSaveSystem::WriteToFile() {
    // The request is a flag, not a count: three calls during one write lead to a single follow-up
    // write.
    if (_write->writing) {
        _write->requested = true;
        return;
    }
    StartWrite();
}

void DataSaveSystem::WriteBeforeQuit() {
    if (_write->closed) {
        return;
    }
    UpdateStorage();
    // Calls StartWrite directly, since WriteToFile would only leave a request behind while a write
    // is running.
    StartWrite();
    _write->closed = true;
}

// The worker runs writes in the order they are queued, so one queued behind a running write replaces it.
void DataSaveSystem::StartWrite() {
    _write->writing = true;
    _write->requested = false;
    std::shared_ptr<Nrbf::Graph> snapshot;
    auto backupProblem = std::make_shared<std::string>();
    try {
        if (_storage == nullptr) {
            throw NullReferenceException();
        }
        snapshot = std::make_shared<Nrbf::Graph>(BinarySerializer::Snapshot(*_storage));
        // Read here on the main thread and passed by value, as are both paths, so the job touches
        // neither the flag nor this object.
        bool keepBackup = *_fileIsGood;
        _lastWrite = Engine::Current().worker().Run(
            [snapshot, path = _path, backup = BackupPath(), keepBackup, backupProblem] {
                // Encoding comes first: if it throws, neither the save nor its backup has been
                // touched.
                std::vector<std::byte> image = BinarySerializer::Write(*snapshot);
                if (keepBackup) {
                    // A backup that cannot be kept must not cost the save itself.
                    try {
                        AtomicFile::ReplaceWithLink(path, backup);
                    } catch (const std::exception& error) {
                        *backupProblem = error.what();
                    }
                }
                AtomicFile::Write(path, image);
            });
    } catch (...) {
        // Without this reset, each later WriteToFile would see a running write and only set the
        // request flag, and nothing would reach the disk again. The exception stops here, so
        // callers learn of it from the log alone.
        _write->writing = false;
        Log::Error("Unhandled exception in the save file write: {}",
                   DescribeException(std::current_exception()));
        return;
    }
    _lastWrite.ContinueWith([write = _write, fileIsGood = _fileIsGood, backupProblem](const Task<>& done) {
        // Cleared before the follow-up at the end, where WriteToFile would otherwise just record
        // another request. A failed write leaves the good-file flag as it was.
        write->writing = false;
        if (!backupProblem->empty() && write->backupReports.Due()) {
            Log::Warning("The previous save could not be kept as {} ({}); the save is written without it.{}",
                         BackupFileName, *backupProblem, write->backupReports.Suppressed());
        }
        if (done.IsFaulted()) {
            if (write->failureReports.Due()) {
                Log::Error("Unhandled exception in the save file write: {}{}",
                           DescribeException(done.Exception()), write->failureReports.Suppressed());
            }
        } else {
            *fileIsGood = true;
            // Reset returns true only if a failure had been reported, so ordinary successful
            // writes log nothing.
            if (write->failureReports.Reset()) {
                Log::Info("The save file is written again.");
            }
        }
        // A request that came during this write: the state it wanted saved is at least the current one.
        if (write->requested && write->owner != nullptr && !write->closed) {
            write->owner->WriteToFile();
        }
    });
}

// Must be called before Suppressed(), because it moves the count of unsaid failures to where that
// reads it. With failures at 0, 20, 40 and 70 seconds, the first is reported, the next two are
// counted, and the fourth is reported with "(2 more since the last report)".
bool DataSaveSystem::RepeatedReport::Due() {
    auto now = std::chrono::steady_clock::now();
    if (_reported && now - _last < std::chrono::minutes(1)) {
        ++_suppressed;
        return false;
    }
    _reported = true;
    _last = now;
    _shown = _suppressed;
    _suppressed = 0;
    return true;
}

std::string DataSaveSystem::RepeatedReport::Suppressed() const {
    return _shown > 0 ? " (" + std::to_string(_shown) + " more since the last report)" : "";
}

// Forgetting the last report means that a new failure is reported at once, even within the same
// minute.
bool DataSaveSystem::RepeatedReport::Reset() {
    bool was = _reported;
    _reported = false;
    _suppressed = 0;
    _shown = 0;
    return was;
}

void DataSaveSystem::Save() {
    // Has to come first, as WriteToFile serializes the root as it stands and does not ask the
    // containers.
    UpdateStorage();
    WriteToFile();
}

} // namespace Core::DataStorage
