#pragma once

#include "platform/nrbf/Graph.h"

#include <string>

namespace Platform::Net {

// The graph as canonical JSON (two-space indents, members in record order), for people to read:
// - a class: {"class": name, "library": name (not for the runtime library), "members": {...}};
// - List`1: {"class", "version", "capacity", "items": the first _size items};
// - Dictionary`2: {"class", "version", "comparer", "hashSize", "entries": [{"key", "value"}...]} in file
//   order;
// - an enumeration value: {"enum": name, "value": n}; a BigInteger: its decimal text;
// - strings, numbers, booleans and null as themselves; chars and decimals as text; DateTime as
//   {"ticks", "kind"}, TimeSpan as {"ticks"}; arrays as JSON arrays ({"lengths", "items"} above one
//   dimension);
// - an object reached more than once carries "$id": n where it first appears and is {"$ref": n} after.
// Objects nested deeper than 200 levels are a SaveFileError.
class GraphJson {
public:
    static std::string Dump(const Nrbf::Graph& graph);
};

} // namespace Platform::Net
