#pragma once

#include "platform/nrbf/Graph.h"

#include <cstddef>
#include <vector>

namespace Platform::Nrbf {

// Writes a graph as .NET's BinaryFormatter writes the same object graph, byte for byte: objects in the
// order the formatter's queue reaches them, ids from its one counter (which every reference, string and
// library also advances, negated for structs written inline), class metadata written once per class name
// and reused through ClassWithId, each library just before the first record that needs it, strings once
// per string object, and nulls in arrays folded into ObjectNull, ObjectNullMultiple256 (fewer than 256)
// or ObjectNullMultiple.
//
// The graph must be well formed (values fit their slots); a node of the wrong kind for its slot is an
// InvalidOperationException. Reads nothing but the graph, so any thread may write a graph nobody changes.
class Writer {
public:
    static std::vector<std::byte> Write(const Graph& graph);
    static void Write(const Graph& graph, std::vector<std::byte>& out);
};

} // namespace Platform::Nrbf
