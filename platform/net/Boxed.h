#pragma once

#include "platform/net/GraphBuilder.h"
#include "platform/net/Object.h"
#include "platform/net/Primitives.h"

#include <memory>

namespace Platform::Net {

// A primitive held in an object slot (what .NET calls a boxed value). Reading one back as another
// primitive type is a cast error, not a conversion: Boxed<int32_t> is not Boxed<int64_t>.
template <class T>
requires FixedPrimitive<T> || std::is_same_v<T, Decimal>
class Boxed final : public Object {
public:
    explicit Boxed(T boxed) : value(std::move(boxed)) {}

    const T value;

    std::string_view NetTypeName() const override { return Nrbf::PrimitiveTypeName(Primitive()); }
    void Describe(GraphBuilder&, Nrbf::Node&) const override {}
    Nrbf::Value DescribeValue(GraphBuilder& builder) const override;

    static constexpr Nrbf::PrimitiveType Primitive() {
        if constexpr (std::is_same_v<T, Decimal>) {
            return Nrbf::PrimitiveType::Decimal;
        } else {
            return PrimitiveTraits<T>::Primitive;
        }
    }
};

template <class T>
requires FixedPrimitive<T> || std::is_same_v<T, Decimal> Nrbf::Value
Boxed<T>::DescribeValue(GraphBuilder& builder)
const {
    if constexpr (std::is_same_v<T, Decimal>) {
        return Nrbf::Value::Primitive(Nrbf::PrimitiveType::Decimal, builder.graph().AddDecimal(value.text));
    } else {
        return Nrbf::Value::Primitive(Primitive(), ToBits(value));
    }
}

template <class T>
std::shared_ptr<Boxed<T>> Box(T value) {
    return std::make_shared<Boxed<T>>(std::move(value));
}

} // namespace Platform::Net
