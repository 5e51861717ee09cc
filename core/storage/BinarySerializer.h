#pragma once

#include "platform/engine/Exceptions.h"
#include "platform/net/Object.h"
#include "platform/nrbf/Graph.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Core::DataStorage {

// The save file's serializer: MS-NRBF as .NET's BinaryFormatter writes it, for the game's save classes.
class BinarySerializer {
public:
    // The whole graph below `graph` as file bytes.
    static std::vector<std::byte> Serialize(const Platform::Net::Object& graph);
    // The two halves of Serialize: the snapshot (copies what the file needs out of the live objects,
    // main thread) and the image of a snapshot (any thread).
    static Platform::Nrbf::Graph Snapshot(const Platform::Net::Object& graph);
    static std::vector<std::byte> Write(const Platform::Nrbf::Graph& snapshot);

    // Reads one graph. A stream that is not a readable save (damaged, cut short, classes the game does not
    // know) is a Nrbf::SaveFileError; a root that is not a T is an InvalidCastException. Bytes after the
    // stream's end record are ignored.
    template <class T>
    static std::shared_ptr<T> Deserialize(std::span<const std::byte> bytes) {
        Platform::Net::ObjectPtr root = DeserializeObject(bytes);
        if (root == nullptr) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(root);
        if (typed == nullptr) {
            throw Platform::InvalidCastException("Specified cast is not valid. (The stored root is " +
                                                 std::string(root->NetTypeName()) + ".)");
        }
        return typed;
    }
    static Platform::Net::ObjectPtr DeserializeObject(std::span<const std::byte> bytes);
};

} // namespace Core::DataStorage
