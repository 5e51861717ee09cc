#pragma once

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/SaveFileError.h"

#include <cstddef>
#include <span>

namespace Platform::Nrbf {

struct ReaderLimits {
    // Records nested inside one another (inline structs, arrays inside members).
    size_t maxDepth = 64;
    // Records in the whole stream.
    size_t maxRecords = 1u << 20;
};

// Reads one MS-NRBF stream into a graph. Reading stops at MessageEnd; bytes after it are ignored.
//
// Damaged input never crashes, hangs or allocates much: every count is checked against the bytes left
// (runs of nulls, the only way to describe many slots in few bytes, share a budget of twice the input
// size), nesting and the number of records are bounded, and unknown records, dangling references and
// values of the wrong kind for their slot are errors. Every failure is a SaveFileError naming the offset.
class Reader {
public:
    static Graph Read(std::span<const std::byte> bytes, const ReaderLimits& limits = {});
};

} // namespace Platform::Nrbf
