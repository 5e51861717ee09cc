/*
 * Lists the JSON files of one folder, without its subfolders, in a repeatable order.
 */
#include "content/JsonFiles.h"

#include <algorithm>

namespace Content {

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder, std::error_code& error) {
    std::vector<std::filesystem::path> files;
    // A folder that cannot be opened sets the error and yields no entries, so the result is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration promises no order. Names compare as text, so "10.json" comes before
    // "2.json"; numbers need equal width, as in "02.json".
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

} // namespace Content
