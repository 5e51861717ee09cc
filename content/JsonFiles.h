#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

namespace Content {

// The .json files directly in `folder`, in file-name order (designers number them to set the order).
// A folder that cannot be listed sets `error` and gives what was listed before the failure.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder, std::error_code& error);

} // namespace Content
