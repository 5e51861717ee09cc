#pragma once

#include "platform/net/Object.h"

#include <string>
#include <string_view>

namespace Platform::Net {

// An immutable text (UTF-8). Dictionaries compare strings by content; the save file keeps their identity
// (one string object is written once, then referenced).
class String final : public Object {
public:
    explicit String(std::string value) : _value(std::move(value)) {}
    static std::shared_ptr<const String> Make(std::string_view value) {
        return std::make_shared<const String>(std::string(value));
    }

    const std::string& value() const { return _value; }
    std::string_view view() const { return _value; }

    std::string_view NetTypeName() const override { return "System.String"; }
    void Describe(GraphBuilder& builder, Nrbf::Node& node) const override;

private:
    std::string _value;
};

using StringPtr = std::shared_ptr<const String>;

} // namespace Platform::Net
