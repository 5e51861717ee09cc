#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class GameObject;

// A loaded scene: its name and the root objects it owns.
class SceneContent {
public:
    SceneContent(int handle, std::string name);
    ~SceneContent();

    int handle() const { return _handle; }
    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;

    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(GameObject& object);

    int _handle;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

// What the scene events carry: a scene's identity, still readable after the scene is gone.
struct Scene {
    int handle = 0;
    std::string name;

    bool IsValid() const { return handle != 0; }
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

} // namespace Platform
