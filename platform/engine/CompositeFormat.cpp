/*
 * Expands a template in one pass from left to right, copying plain characters and putting in the
 * argument each placeholder's number picks. With the single argument "7", "{{{0}}}" gives "{7}".
 */
#include "platform/engine/CompositeFormat.h"

#include "platform/engine/Exceptions.h"

#include <cctype>

namespace Platform {

std::string CompositeFormat(std::string_view text, const std::vector<std::string>& arguments) {
    auto fail = [&] {
        throw FormatException("Input string was not in a correct format: \"" + std::string(text) + "\"");
    };
    std::string result;
    result.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            if (i + 1 < text.size() && text[i + 1] == '{') {
                result += '{';
                ++i;
                continue;
            }
            size_t close = text.find('}', i);
            if (close == std::string_view::npos || close == i + 1) {
                fail();
            }
            std::string_view inside = text.substr(i + 1, close - i - 1);
            // An optional alignment or format after the index is not used by the game's texts.
            size_t end = 0;
            while (end < inside.size() && std::isdigit(static_cast<unsigned char>(inside[end]))) {
                ++end;
            }
            // At least one digit is required, and only ',' or ':' may follow it: "{0:N2}" passes
            // with the part after the index ignored, while "{a}" and "{0x}" fail.
            if (end == 0 || (end < inside.size() && inside[end] != ',' && inside[end] != ':')) {
                fail();
            }
            size_t index = std::stoul(std::string(inside.substr(0, end)));
            if (index >= arguments.size()) {
                fail();
            }
            result += arguments[index];
            // Continues from the closing brace, which the loop's own increment steps over. The
            // inserted argument is not scanned, so braces inside it stay as they are.
            i = close;
        } else if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                result += '}';
                ++i;
            } else {
                fail();
            }
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace Platform
