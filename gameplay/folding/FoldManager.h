#pragma once

#include "core/registry/IManager.h"
#include "core/registry/ManagerReference.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "platform/net/Dictionary.h"

#include <cstdint>
#include <memory>

// The folding state kept across scenes: which fold planes the player has ("FoldPlanes" in the value
// store), which one the folding scene shows, and whether a fold animation is running. A plain manager,
// created by the start-up before the configuration store; main thread only.
class FoldManager : public Core::ManagersSystem::IManager {
public:
    using FoldPlanes = Platform::Net::Dictionary<int32_t, bool>;

    static constexpr const char* foldSceneName = "MainScreen";
    static constexpr const char* foldPlanesKey = "FoldPlanes";

    // Reads the stored map, or starts one with every plane of the pool as not yet had. A stored map is
    // taken as it is, without the pool's later planes. A repeated plane id in the pool is an argument
    // error. Needs the DataSaver registered and the pool loadable.
    FoldManager();

    int PlaneId() const { return _planeId; }
    // Takes only an id the map holds; any other is logged as an error and the previous id stays.
    void SetPlaneId(int planeId);

    // Raised while a flap's fold animation runs, so that only one runs at a time. The folding scene
    // clears it whenever it is left or reloaded.
    bool IsAnimation() const { return _isAnimation; }
    void SetIsAnimation(bool isAnimation) { _isAnimation = isAnimation; }

    // False for an id the map lacks.
    bool IsPlaneCompleted(int planeId) const;
    // Marks the plane as the player's (adding it when the map lacks it), stores the map and requests a
    // save; a plane already had changes nothing and saves nothing.
    void CompleteFoldPlane(int id);
    // Replaces the current scene with the folding scene at the end of the frame.
    void LoadFoldScene();

    // The map as stored (the very object in the value store once a plane was completed).
    const FoldPlanes& foldPlanes() const { return *_foldPlanes; }

private:
    int _planeId = 0;
    bool _isAnimation = false;
    std::shared_ptr<FoldPlanes> _foldPlanes;
    Core::ManagersSystem::ManagerReference<Core::DataSaver> _dataSaver;
    Core::ManagersSystem::ManagerReference<Core::DataStorage::DataSaveWatcher> _dataSaveWatcher;
};
