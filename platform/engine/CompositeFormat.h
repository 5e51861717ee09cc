#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Designer text templates with numbered placeholders: "Level {0}", "{0}%", "x{0}"; "{{" and "}}"
// stand for braces. A placeholder without an argument, or a stray brace, is a format error.
std::string CompositeFormat(std::string_view text, const std::vector<std::string>& arguments);

template <class... Args>
std::string CompositeFormatOf(std::string_view text, const Args&... arguments) {
    std::vector<std::string> texts;
    (texts.push_back([](const auto& value) {
        if constexpr (std::is_convertible_v<decltype(value), std::string_view>) {
            return std::string(value);
        } else {
            return std::to_string(value);
        }
    }(arguments)),
     ...);
    return CompositeFormat(text, texts);
}

} // namespace Platform
