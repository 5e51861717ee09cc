/*
 * Translates C++ values into save graph slots and back, with the conversion chosen by type at
 * compile time. Fixed primitives travel inline as bits, enumerations and big integers become
 * struct nodes, and strings and model classes go through the builder as references. ToValue may
 * add nodes to the graph; FromValue goes the other way, and where a slot has a definite type, a
 * mismatch is reported against the owning node. The array and name helpers build on the same
 * traits and keep their results in function statics, so references to them stay usable. KeyTraits
 * and DefaultComparer serve dictionary keys.
 */
#pragma once

#include "platform/net/BigInteger.h"
#include "platform/net/Boxed.h"
#include "platform/net/EnumTraits.h"
#include "platform/net/EqualityComparer.h"
#include "platform/net/GraphBinder.h"
#include "platform/net/GraphBuilder.h"
#include "platform/net/Primitives.h"
#include "platform/net/String.h"
#include "platform/net/TypeNames.h"

#include <fmt/format.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform::Net {

// How a C++ type stands in a slot of the save graph (a class member, a collection element): the declared
// slot type of its records, its .NET name for generic arguments, and the conversion both ways.
//
//   static const Nrbf::TypeSpec& TypeOf();
//   static std::string_view FullName();   // "System.Int32", "CurrencyType"
//   static std::string_view Assembly();   // "" for the runtime library
//   static Nrbf::Value ToValue(const T&, GraphBuilder&);
//   static T FromValue(const Nrbf::Value&, GraphBinder&, const Nrbf::Node& owner);
template <class T>
struct SlotTraits;

// A class of the object model held by reference: List, Dictionary, the game's save classes.
template <class C>
concept NetClass = std::is_base_of_v<Object, C> && requires(const Nrbf::Node& node, GraphBinder& binder) {
    { C::StaticTypeName() } -> std::convertible_to<std::string_view>;
    { C::StaticAssembly() } -> std::convertible_to<std::string_view>;
    { C::Bind(node, binder) } -> std::convertible_to<std::shared_ptr<C>>;
};

// The name of T with its library, as generic arguments name it.
template <class T>
const std::string& QualifiedName() {
    // One string per T, built on first use, so callers may hold on to the reference.
    static const std::string name =
        AssemblyQualifiedName(SlotTraits<T>::FullName(), SlotTraits<T>::Assembly());
    return name;
}

// A name computed once: SimplifyTypeName of a static name.
template <class T>
const std::string& SimpleNameOf() {
    // Binding code passes this simplified form, not FullName, to ExpectClass and IsClass.
    static const std::string name = SimplifyTypeName(SlotTraits<T>::FullName());
    return name;
}

// The slot type of a T[] member.
template <class T>
const Nrbf::TypeSpec& ArraySlotSpec() {
    // The lambda runs once per T and lets a switch initialise a constant. Primitives, strings and
    // plain objects have array kinds of their own; enumerations, BigInteger and model classes
    // reach the default case and are named after the element, so CurrencyType becomes
    // CurrencyType[] in the element's library.
    static const Nrbf::TypeSpec typeSpec = [] {
        const Nrbf::TypeSpec& element = SlotTraits<T>::TypeOf();
        switch (element.kind) {
        case Nrbf::BinaryType::Primitive:
            return Nrbf::TypeSpec::PrimitiveArray(element.primitive);
        case Nrbf::BinaryType::String:
            return Nrbf::TypeSpec::Of(Nrbf::BinaryType::StringArray);
        case Nrbf::BinaryType::Object:
            return Nrbf::TypeSpec::Of(Nrbf::BinaryType::ObjectArray);
        default:
            return Nrbf::TypeSpec::Class(std::string(SlotTraits<T>::FullName()) + "[]",
                                         std::string(SlotTraits<T>::Assembly()));
        }
    }();
    return typeSpec;
}

// The record shape of a T[] object.
template <class T>
const Nrbf::ArrayType& ArrayTypeOf() {
    static const Nrbf::ArrayType type{Nrbf::BinaryArrayType::Single, 1, SlotTraits<T>::TypeOf()};
    return type;
}

// Whether an array node has elements of T's slot kind.
template <class T>
bool IsArrayOf(const Nrbf::Node& node) {
    // The node kind is tested first because arrayType is read only for arrays.
    if (node.kind != Nrbf::NodeKind::Array || node.arrayType->shape != Nrbf::BinaryArrayType::Single) {
        return false;
    }
    const Nrbf::TypeSpec& element = node.arrayType->element;
    const Nrbf::TypeSpec& expected = SlotTraits<T>::TypeOf();
    if (element.kind != expected.kind) {
        return false;
    }
    // Primitive elements must agree in their code too, so an Int32 array is not accepted for
    // uint32_t. For class elements only the kind is compared: an array of a different enumeration
    // passes here and is caught when the element's FromValue calls ExpectClass.
    return element.kind != Nrbf::BinaryType::Primitive || element.primitive == expected.primitive;
}

// Primitives with a fixed bit form. Signed integers pass through their unsigned type, so an
// int32_t of -1 is stored as 0xFFFFFFFF without sign extension and comes back as -1.
template <FixedPrimitive T>
struct SlotTraits<T> {
    static constexpr Nrbf::PrimitiveType Code = PrimitiveTraits<T>::Primitive;
    static const Nrbf::TypeSpec& TypeOf() {
        static const Nrbf::TypeSpec typeSpec = Nrbf::TypeSpec::Primitive(Code);
        return typeSpec;
    }
    static std::string_view FullName() { return Nrbf::PrimitiveTypeName(Code); }
    static std::string_view Assembly() { return {}; }
    static Nrbf::Value ToValue(const T& value, GraphBuilder&) {
        return Nrbf::Value::Primitive(Code, ToBits(value));
    }
    static T FromValue(const Nrbf::Value& value, GraphBinder&, const Nrbf::Node& owner) {
        // The code must match exactly, with no widening: an Int16 value does not fill an int32_t
        // slot. Fail must not return, because the bits would then be read as the wrong type.
        if (!value.IsPrimitive(Code)) {
            GraphBinder::Fail(owner, fmt::format("expected a {} value", FullName()));
        }
        return FromBits<T>(value.bits);
    }
};

template <>
struct SlotTraits<Decimal> {
    static const Nrbf::TypeSpec& TypeOf() {
        static const Nrbf::TypeSpec typeSpec = Nrbf::TypeSpec::Primitive(Nrbf::PrimitiveType::Decimal);
        return typeSpec;
    }
    static std::string_view FullName() { return "System.Decimal"; }
    static std::string_view Assembly() { return {}; }
    static Nrbf::Value ToValue(const Decimal& value, GraphBuilder& builder) {
        // Decimals have no fixed bit form here: the graph keeps the text, and the value's bits
        // carry what AddDecimal returned. FromValue hands the same bits to DecimalText, so a value
        // makes sense only with the graph it was built in.
        return Nrbf::Value::Primitive(Nrbf::PrimitiveType::Decimal, builder.graph().AddDecimal(value.text));
    }
    static Decimal FromValue(const Nrbf::Value& value, GraphBinder& binder, const Nrbf::Node& owner) {
        // Must precede DecimalText, since the bits of another primitive would be taken for a text
        // entry.
        if (!value.IsPrimitive(Nrbf::PrimitiveType::Decimal)) {
            GraphBinder::Fail(owner, "expected a System.Decimal value");
        }
        return Decimal{binder.graph().DecimalText(value.bits)};
    }
};

template <>
struct SlotTraits<StringPtr> {
    static const Nrbf::TypeSpec& TypeOf() {
        static const Nrbf::TypeSpec typeSpec = Nrbf::TypeSpec::Of(Nrbf::BinaryType::String);
        return typeSpec;
    }
    static std::string_view FullName() { return "System.String"; }
    static std::string_view Assembly() { return {}; }
    static Nrbf::Value ToValue(const StringPtr& value, GraphBuilder& builder) {
        // The builder gets a raw pointer, null included; no ownership passes with it.
        return builder.Reference(value.get());
    }
    static StringPtr FromValue(const Nrbf::Value& value, GraphBinder& binder, const Nrbf::Node& owner) {
        return binder.BindString(value, owner);
    }
};

template <>
struct SlotTraits<ObjectPtr> {
    static const Nrbf::TypeSpec& TypeOf() {
        static const Nrbf::TypeSpec typeSpec = Nrbf::TypeSpec::Of(Nrbf::BinaryType::Object);
        return typeSpec;
    }
    static std::string_view FullName() { return "System.Object"; }
    static std::string_view Assembly() { return {}; }
    static Nrbf::Value ToValue(const ObjectPtr& value, GraphBuilder& builder) {
        return builder.Reference(value.get());
    }
    // The slot may hold an object of whatever class the graph names, so there is no type to check
    // here and the owner goes unused.
    static ObjectPtr FromValue(const Nrbf::Value& value, GraphBinder& binder, const Nrbf::Node&) {
        return binder.BindObject(value);
    }
};

// Enumerations are structs with one member, value__, of the underlying type.
template <NetEnum E>
struct SlotTraits<E> {
    using Underlying = std::underlying_type_t<E>;
    static const Nrbf::TypeSpec& TypeOf() {
        static const Nrbf::TypeSpec typeSpec =
            Nrbf::TypeSpec::Class(std::string(FullName()), std::string(Assembly()));
        return typeSpec;
    }
    static std::string_view FullName() { return EnumTraits<E>::FullName; }
    static std::string_view Assembly() { return EnumTraits<E>::Assembly; }
    // The type of value__ follows the enumeration's underlying type, so one based on uint8_t
    // records a Byte, not an Int32.
    static const Nrbf::ClassInfo& Info() {
        static const Nrbf::ClassInfo info{std::string(FullName()),
                                          std::string(Assembly()),
                                          {"value__"},
                                          {SlotTraits<Underlying>::TypeOf()}};
        return info;
    }
    static Nrbf::Value ToValue(const E& value, GraphBuilder& builder) {
        // A new struct node is made for each call, so equal enumeration values are not shared. A
        // value of 2 on int32_t becomes a node whose only member is the Int32 2.
        Nrbf::Node& node = builder.NewStruct(Info());
        node.values[0] =
            Nrbf::Value::Primitive(SlotTraits<Underlying>::Code, ToBits(static_cast<Underlying>(value)));
        return Nrbf::Value::Of(&node);
    }
    static E FromValue(const Nrbf::Value& value, GraphBinder& binder, const Nrbf::Node& owner) {
        if (value.kind != Nrbf::Value::Kind::Object) {
            GraphBinder::Fail(owner, fmt::format("expected a {} value", FullName()));
        }
        const Nrbf::Node& node = *value.object;
        // ExpectClass has to come before the read of values[0], because it establishes that the
        // node has value__ as its member. The number itself is not compared with the named
        // enumerators.
        binder.ExpectClass(node, SimpleNameOf<E>(), {"value__"});
        return static_cast<E>(SlotTraits<Underlying>::FromValue(node.values[0], binder, node));
    }
};

template <>
struct SlotTraits<BigInteger> {
    static const Nrbf::TypeSpec& TypeOf() {
        static const Nrbf::TypeSpec typeSpec =
            Nrbf::TypeSpec::Class(std::string(FullName()), std::string(Assembly()));
        return typeSpec;
    }
    static std::string_view FullName() { return "System.Numerics.BigInteger"; }
    static std::string_view Assembly() { return NumericsAssembly; }
    // In .NET a null _bits means that _sign is the number itself; otherwise _sign gives only the
    // sign and _bits the magnitude, lowest word first. So 5 is _sign 5 with null, and 2^32 is
    // _sign 1 with the words 0 and 1.
    static const Nrbf::ClassInfo& Info() {
        static const Nrbf::ClassInfo info{std::string(FullName()),
                                          std::string(Assembly()),
                                          {"_sign", "_bits"},
                                          {SlotTraits<int32_t>::TypeOf(), ArraySlotSpec<uint32_t>()}};
        return info;
    }
    static Nrbf::Value ToValue(const BigInteger& value, GraphBuilder& builder) {
        Nrbf::Node& node = builder.NewStruct(Info());
        int32_t sign = 0;
        // Kept per thread to reuse its memory between calls, so ToBits has to replace whatever the
        // previous number left. Nothing in the loop below converts another BigInteger, so the
        // words cannot change while they are copied.
        thread_local std::vector<uint32_t> words;
        value.ToBits(sign, words);
        node.values[0] = Nrbf::Value::Int32(sign);
        // With no words the second member stays as NewStruct left it, and no array node is made.
        if (!words.empty()) {
            Nrbf::Node& bits = builder.NewArray(ArrayTypeOf<uint32_t>(), words.size());
            for (size_t i = 0; i < words.size(); ++i) {
                bits.values[i] = Nrbf::Value::Primitive(Nrbf::PrimitiveType::UInt32, words[i]);
            }
            node.values[1] = Nrbf::Value::Of(&bits);
        }
        return Nrbf::Value::Of(&node);
    }
    static BigInteger FromValue(const Nrbf::Value& value, GraphBinder& binder, const Nrbf::Node& owner) {
        if (value.kind != Nrbf::Value::Kind::Object) {
            GraphBinder::Fail(owner, "expected a System.Numerics.BigInteger value");
        }
        const Nrbf::Node& node = *value.object;
        binder.ExpectClass(node, SimpleNameOf<BigInteger>(), {"_sign", "_bits"});
        int32_t sign = binder.Int32Member(node, "_sign");
        const Nrbf::Value& bits = binder.Member(node, "_bits");
        // Null is a valid _bits and returns here, before the next test insists on an array.
        if (bits.IsNull()) {
            return BigInteger::FromBits(sign, nullptr);
        }
        if (bits.kind != Nrbf::Value::Kind::Object || !IsArrayOf<uint32_t>(*bits.object)) {
            GraphBinder::Fail(node, "the _bits of a BigInteger must be an array of 32-bit words");
        }
        std::vector<uint32_t> words;
        words.reserve(bits.object->values.size());
        for (const auto& word : bits.object->values) {
            // The cast loses nothing: IsArrayOf has already established UInt32 elements.
            words.push_back(static_cast<uint32_t>(word.bits));
        }
        // The size limit is enforced before FromBits builds the number.
        if (BigInteger::ExceedsStoredBits(words)) {
            GraphBinder::Fail(node, "a BigInteger of more than " + std::to_string(BigInteger::MaxStoredBits) +
                                        " bits");
        }
        return BigInteger::FromBits(sign, &words);
    }
};

// Classes of the model, held by reference (shared_ptr, null allowed).
template <NetClass C>
struct SlotTraits<std::shared_ptr<C>> {
    static const Nrbf::TypeSpec& TypeOf() {
        static const Nrbf::TypeSpec typeSpec =
            Nrbf::TypeSpec::Class(std::string(FullName()), std::string(Assembly()));
        return typeSpec;
    }
    static std::string_view FullName() { return C::StaticTypeName(); }
    static std::string_view Assembly() { return C::StaticAssembly(); }
    static Nrbf::Value ToValue(const std::shared_ptr<C>& value, GraphBuilder& builder) {
        return builder.Reference(value.get());
    }
    static std::shared_ptr<C> FromValue(const Nrbf::Value& value, GraphBinder& binder,
                                        const Nrbf::Node& owner) {
        // The direct path is for a class node that is not yet bound and whose class is C itself.
        // Null, a node bound earlier or another class goes to BindObjectAs. The tests run in this
        // order because the later ones dereference the object. Nothing here calls Remember, so
        // C::Bind has to, as List's does; otherwise a second reference to the node would produce a
        // second object.
        if (value.kind == Nrbf::Value::Kind::Object && value.object->kind == Nrbf::NodeKind::Class &&
            binder.Find(*value.object) == nullptr &&
            binder.IsClass(*value.object, SimpleNameOf<std::shared_ptr<C>>())) {
            // Lives until C::Bind returns, so that nested binds are counted on top of one another.
            GraphBinder::Depth depth(binder, *value.object);
            return C::Bind(*value.object, binder);
        }
        return binder.BindObjectAs<C>(value, owner);
    }
};

// Dictionary keys: hashing for the model's own buckets and equality as .NET's default comparers see it
// (strings by content). Null keys are ArgumentNullExceptions.
template <class K>
struct KeyTraits {
    static uint32_t Hash(const K& key) {
        // Enumerations need their own branch because ToBits accepts only fixed primitives.
        if constexpr (std::is_enum_v<K>) {
            return Mix(static_cast<uint64_t>(static_cast<std::underlying_type_t<K>>(key)));
        } else {
            return Mix(ToBits(key));
        }
    }
    static bool Equal(const K& a, const K& b) { return a == b; }
    static void CheckNotNull(const K&) {}
    // Enumerations show their number, not their name; keys that are neither enumerations nor
    // arithmetic, such as TimeSpan, show as a question mark.
    static std::string Describe(const K& key) {
        if constexpr (std::is_enum_v<K>) {
            return std::to_string(static_cast<std::underlying_type_t<K>>(key));
        } else if constexpr (std::is_arithmetic_v<K>) {
            return fmt::format("{}", key);
        } else {
            return "?";
        }
    }
    // Only the low 32 bits are returned, so the shifts fold the upper half down before and after
    // the multiplication. Key 0 gives 0 and key 1 gives 0x92FD5B26.
    static uint32_t Mix(uint64_t bits) {
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        bits ^= bits >> 33;
        return static_cast<uint32_t>(bits);
    }
};

template <>
struct KeyTraits<StringPtr> {
    // The string_view overloads allow a lookup by plain text without making a String. They must
    // agree with the StringPtr ones, which is why the other Hash forwards to this one.
    static uint32_t Hash(std::string_view key) {
        return static_cast<uint32_t>(std::hash<std::string_view>{}(key));
    }
    // Hash and Equal dereference their keys, so CheckNotNull has to run first.
    static uint32_t Hash(const StringPtr& key) { return Hash(key->view()); }
    static bool Equal(const StringPtr& a, const StringPtr& b) { return a->view() == b->view(); }
    static bool Equal(const StringPtr& a, std::string_view b) { return a->view() == b; }
    static void CheckNotNull(const StringPtr& key) {
        if (key == nullptr) {
            throw ArgumentNullException("key");
        }
    }
    static std::string Describe(const StringPtr& key) { return key->value(); }
    static std::string Describe(std::string_view key) { return std::string(key); }
};

// The comparer .NET's EqualityComparer<K>.Default would record for a key type.
template <class K>
const std::shared_ptr<const EqualityComparer>& DefaultComparer() {
    // Declared before the comparer, which takes both its name and its address: it has to be built
    // first and, as a static, is then destroyed last. The three empty lists leave the record
    // without library or members.
    static const Nrbf::ClassInfo info{
        std::string(std::is_enum_v<K> ? "System.Collections.Generic.EnumEqualityComparer`1[["
                                      : "System.Collections.Generic.GenericEqualityComparer`1[[") +
            QualifiedName<K>() + "]]",
        {},
        {},
        {}};
    // One comparer per key type, shared by everything that asks for the default.
    static const std::shared_ptr<const EqualityComparer> comparer =
        std::make_shared<const EqualityComparer>(info.name, &info);
    return comparer;
}

} // namespace Platform::Net
