#include "core/storage/DataSaveSystem.h"

#include "core/storage/BinarySerializer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"
#include "platform/nrbf/SaveFileError.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <ctime>
#include <system_error>
#include <unistd.h>

namespace Core::DataStorage {

using namespace Platform;

namespace {

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Keeps the file about to be replaced as the backup: a hard link (no copy) renamed over the old backup,
// so the backup is always one whole file. Without hard links, a copy written atomically.
void KeepBackup(const std::filesystem::path& path, const std::filesystem::path& backup) {
    std::filesystem::path link = backup;
    link += ".tmp-" + std::to_string(::getpid());
    ::unlink(link.c_str());
    if (::link(path.c_str(), link.c_str()) != 0) {
        if (errno == ENOENT) {
            return; // nothing written yet
        }
        if (auto bytes = AtomicFile::ReadAll(path)) {
            AtomicFile::Write(backup, *bytes);
        }
        return;
    }
    if (::rename(link.c_str(), backup.c_str()) != 0) {
        int error = errno;
        ::unlink(link.c_str());
        throw std::system_error(error, std::generic_category(), "cannot keep " + backup.string());
    }
}

} // namespace

DataSaveSystem::DataSaveSystem() : DataSaveSystem(DataFolder::File(FileName)) {}

DataSaveSystem::DataSaveSystem(std::filesystem::path path) : _path(std::move(path)) {
    _write->owner = this;
}

DataSaveSystem::~DataSaveSystem() {
    _write->owner = nullptr;
}

std::filesystem::path DataSaveSystem::BackupPath() const {
    return _path.parent_path() / BackupFileName;
}

void DataSaveSystem::Load() {
    std::error_code ignored;
    if (!std::filesystem::exists(_path, ignored)) {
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
    }
    std::string failure;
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
    try {
        auto bytes = AtomicFile::ReadAll(backup);
        if (!bytes) {
            return false;
        }
        _storage = BinarySerializer::Deserialize<DataStorage>(*bytes);
        if (_storage == nullptr) {
            _storage = std::make_shared<DataStorage>();
        }
        // The backup becomes the save again, so a crash before the next write still finds it.
        AtomicFile::Write(_path, *bytes);
        *_fileIsGood = true;
        Log::Warning("The game goes on from the backup {}.", backup.filename().string());
        return true;
    } catch (const std::exception& error) {
        Log::Warning("The backup {} cannot be used either: {}", backup.string(), error.what());
        return false;
    }
}

void DataSaveSystem::ReadFromFile() {
    auto bytes = AtomicFile::ReadAll(_path);
    if (!bytes) {
        bytes.emplace();
    }
    _storage = BinarySerializer::Deserialize<DataStorage>(*bytes);
}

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

void DataSaveSystem::UpdateStorage() {
    auto storage = std::make_shared<DataStorage>();
    for (const auto& container : _dataSaveContainers) {
        storage->containers->Add(container->GetInstance());
    }
    _storage = std::move(storage);
}

void DataSaveSystem::WriteToFile() {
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
    StartWrite();
    _write->closed = true;
}

// The worker runs writes in the order they are queued, so one queued behind a running write replaces it.
void DataSaveSystem::StartWrite() {
    _write->writing = true;
    _write->requested = false;
    std::shared_ptr<Nrbf::Graph> snapshot;
    try {
        if (_storage == nullptr) {
            throw NullReferenceException();
        }
        snapshot = std::make_shared<Nrbf::Graph>(BinarySerializer::Snapshot(*_storage));
        bool keepBackup = *_fileIsGood;
        _lastWrite =
            Engine::Current().worker().Run([snapshot, path = _path, backup = BackupPath(), keepBackup] {
                std::vector<std::byte> image = BinarySerializer::Write(*snapshot);
                if (keepBackup) {
                    KeepBackup(path, backup);
                }
                AtomicFile::Write(path, image);
            });
    } catch (...) {
        _write->writing = false;
        Log::Error("Unhandled exception in the save file write: {}",
                   DescribeException(std::current_exception()));
        return;
    }
    _lastWrite.ContinueWith([write = _write, fileIsGood = _fileIsGood](const Task<>& done) {
        write->writing = false;
        if (done.IsFaulted()) {
            Log::Error("Unhandled exception in the save file write: {}", DescribeException(done.Exception()));
        } else {
            *fileIsGood = true;
        }
        // A request that came during this write: the state it wanted saved is at least the current one.
        if (write->requested && write->owner != nullptr && !write->closed) {
            write->owner->WriteToFile();
        }
    });
}

void DataSaveSystem::Save() {
    UpdateStorage();
    WriteToFile();
}

} // namespace Core::DataStorage
