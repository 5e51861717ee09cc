/*
 * Keeps a growable array whose unused slots are real elements, and converts it to and from a
 * three-member node of the save graph. Methods that add items make room through EnsureCapacity and
 * SetCapacity, then write at the count; indexed access is checked against the count, not the
 * capacity. Describe writes the whole backing array with both counters, and Bind restores them
 * directly instead of replaying additions. SlotTraits supplies the element conversions and type
 * names for both directions.
 */
#pragma once

#include "platform/engine/Exceptions.h"
#include "platform/net/SlotTraits.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace Platform::Net {

// .NET's List<T>, with its bookkeeping as the save file records it: the backing array (its length is the
// capacity: 0, then 4, doubling when full; slots past the count keep what .NET would leave there), the
// count and the change counter `_version`, which every change advances (Add, Insert, Set, Remove of a
// present item, RemoveAt, AddRange, Clear even when empty) and reads leave alone.
template <class T>
class List final : public Object {
public:
    List() = default;
    explicit List(int32_t capacity) {
        if (capacity < 0) {
            throw ArgumentOutOfRangeException("capacity: Non-negative number required.");
        }
        // Fills the slots with T{} while the count and the version stay 0, so the first Add writes
        // slot 0 without growing.
        _items.resize(static_cast<size_t>(capacity));
    }
    // C#'s collection initializer: one Add per item.
    List(std::initializer_list<T> items) {
        // Three items leave a count of 3, a capacity of 4 and a version of 3.
        for (const T& item : items) {
            Add(item);
        }
    }
    static std::shared_ptr<List> Make(std::initializer_list<T> items = {}) {
        return std::make_shared<List>(items);
    }

    int32_t Count() const { return _size; }
    int32_t Capacity() const { return static_cast<int32_t>(_items.size()); }
    // A new backing array holding the items (stale slots past the count are not copied).
    void SetCapacity(int32_t capacity) {
        if (capacity < _size) {
            throw ArgumentOutOfRangeException("capacity: capacity was less than the current size.");
        }
        if (capacity == Capacity()) {
            return;
        }
        // The vector's size is the list's capacity, so the new array is created at full length and
        // the slots past the count hold T{}. The version does not change here; the methods that
        // call for growth advance it themselves.
        std::vector<T> items(static_cast<size_t>(capacity));
        std::move(_items.begin(), _items.begin() + _size, items.begin());
        _items = std::move(items);
    }
    int32_t Version() const { return _version; }

    const T& operator[](int32_t index) const {
        CheckIndex(index);
        return _items[static_cast<size_t>(index)];
    }
    void Set(int32_t index, T item) {
        CheckIndex(index);
        _items[static_cast<size_t>(index)] = std::move(item);
        ++_version;
    }

    void Add(T item) {
        // The item arrives by value, so adding one of the list's own elements still works when
        // growth replaces the array.
        if (_size == Capacity()) {
            EnsureCapacity(_size + 1);
        }
        _items[static_cast<size_t>(_size++)] = std::move(item);
        ++_version;
    }
    void AddRange(std::span<const T> items) {
        if (items.empty()) {
            ++_version;
            return;
        }
        // Room for the whole range is made in one step, and the range counts as one change: ten
        // items added to a new list give capacity 10, not 16, and version 1.
        EnsureCapacity(_size + static_cast<int32_t>(items.size()));
        std::copy(items.begin(), items.end(), _items.begin() + _size);
        _size += static_cast<int32_t>(items.size());
        ++_version;
    }
    void Insert(int32_t index, T item) {
        // An index equal to the count is allowed and appends.
        if (index < 0 || index > _size) {
            throw ArgumentOutOfRangeException("index: Index must be within the bounds of the List.");
        }
        if (_size == Capacity()) {
            EnsureCapacity(_size + 1);
        }
        // Source and target overlap with the target to the right, so the move must run from the
        // back. Inserting at 1 in a list of three moves slots 2 and 1 to 3 and 2.
        std::move_backward(_items.begin() + index, _items.begin() + _size, _items.begin() + _size + 1);
        _items[static_cast<size_t>(index)] = std::move(item);
        ++_size;
        ++_version;
    }
    bool Remove(const T& item) {
        int32_t index = IndexOf(item);
        if (index < 0) {
            return false;
        }
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index) {
        CheckIndex(index);
        // Closes the gap from the left. Removing index 0 from the integers 1, 2, 3 leaves 2, 3, 3
        // with a count of 2, and the last 3 stays as a stale slot.
        std::move(_items.begin() + index + 1, _items.begin() + _size, _items.begin() + index);
        --_size;
        if constexpr (HoldsReferences) {
            _items[static_cast<size_t>(_size)] = T{};
        }
        ++_version;
    }
    void Clear() {
        // The capacity is kept, so a cleared list still writes its full array.
        if constexpr (HoldsReferences) {
            std::fill(_items.begin(), _items.begin() + _size, T{});
        }
        _size = 0;
        ++_version;
    }
    int32_t IndexOf(const T& item) const {
        // Stops at the count, so stale slots never match; of equal items the first is found.
        for (int32_t i = 0; i < _size; ++i) {
            if (Same(_items[static_cast<size_t>(i)], item)) {
                return i;
            }
        }
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    // A slot of the backing array, past the count included (what the file shows there).
    const T& Slot(int32_t index) const {
        if (index < 0 || index >= Capacity()) {
            throw ArgumentOutOfRangeException("index: Index was out of range of the backing array.");
        }
        return _items[static_cast<size_t>(index)];
    }

    auto begin() const { return _items.begin(); }
    auto end() const { return _items.begin() + _size; }

    static std::string_view StaticTypeName() {
        // Static because callers receive a view into this string.
        static const std::string name = "System.Collections.Generic.List`1[[" + QualifiedName<T>() + "]]";
        return name;
    }
    static std::string_view StaticAssembly() { return {}; }
    std::string_view NetTypeName() const override { return StaticTypeName(); }

    // Nodes keep a pointer to this record, so it has to be static. The member order must match the
    // value indexes that Describe fills.
    static const Nrbf::ClassInfo& Info() {
        static const Nrbf::ClassInfo info{
            std::string(StaticTypeName()),
            {},
            {"_items", "_size", "_version"},
            {ArraySlotSpec<T>(), SlotTraits<int32_t>::TypeOf(), SlotTraits<int32_t>::TypeOf()}};
        return info;
    }

    void Describe(GraphBuilder& builder, Nrbf::Node& node) const override {
        node.classInfo = &Info();
        node.values.resize(3);
        // The test is on capacity, not count: an emptied list with four slots still writes an
        // array of four.
        if (_items.empty()) {
            node.values[0] = Nrbf::Value::Of(&builder.EmptyArray(ArrayTypeOf<T>()));
        } else {
            // This reference stays in use while ToValue may add further nodes, so the builder must
            // not move existing ones.
            Nrbf::Node& items = builder.NewArray(ArrayTypeOf<T>(), _items.size());
            for (size_t i = 0; i < _items.size(); ++i) {
                items.values[i] = SlotTraits<T>::ToValue(_items[i], builder);
            }
            node.values[0] = Nrbf::Value::Of(&items);
        }
        node.values[1] = Nrbf::Value::Int32(_size);
        node.values[2] = Nrbf::Value::Int32(_version);
    }

    static std::shared_ptr<List> Bind(const Nrbf::Node& node, GraphBinder& binder) {
        binder.ExpectClass(node, SimpleNameOf<std::shared_ptr<List>>(), {"_items", "_size", "_version"});
        auto list = std::make_shared<List>();
        // Remembered while still empty, before the items are bound, so that an item leading back
        // to this node can resolve to this same list.
        binder.Remember(node, list);
        const Nrbf::Value& items = binder.Member(node, "_items");
        if (items.kind != Nrbf::Value::Kind::Object || !IsArrayOf<T>(*items.object)) {
            GraphBinder::Fail(node, fmt::format("the _items of {} must be an array of {}",
                                                node.classInfo->name, SlotTraits<T>::FullName()));
        }
        const Nrbf::Node& array = *items.object;
        int32_t size = binder.Int32Member(node, "_size");
        // The negative test comes first because the cast would turn -1 into a huge number. A size
        // below the array length is normal: 3 items in 4 slots.
        if (size < 0 || static_cast<size_t>(size) > array.values.size()) {
            GraphBinder::Fail(node,
                              fmt::format("a list of {} items in an array of {}", size, array.values.size()));
        }
        list->_items.reserve(array.values.size());
        // Binds slots past the size too, which restores the capacity and the stale values.
        for (const auto& value : array.values) {
            list->_items.push_back(SlotTraits<T>::FromValue(value, binder, array));
        }
        list->_size = size;
        list->_version = binder.Int32Member(node, "_version");
        return list;
    }

private:
    // .NET clears vacated slots only for element types that hold references; others keep their stale
    // values, and the file shows them.
    static constexpr bool HoldsReferences =
        !FixedPrimitive<T> && !std::is_enum_v<T> && !std::is_same_v<T, Decimal>;

    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= _size) {
            throw ArgumentOutOfRangeException("index: Index was out of range. Must be non-negative and less "
                                              "than the size of the collection.");
        }
    }
    void EnsureCapacity(int32_t min) {
        // Without a larger minimum the capacity goes 4, 8, 16. The minimum is applied last and
        // wins over both the doubling and the limit: capacity 4 with a minimum of 11 gives 11.
        if (Capacity() < min) {
            int64_t capacity = _items.empty() ? 4 : 2 * int64_t(_items.size());
            capacity = std::min<int64_t>(capacity, 0x7FEFFFFF);
            capacity = std::max<int64_t>(capacity, min);
            SetCapacity(static_cast<int32_t>(capacity));
        }
    }
    static bool Same(const T& a, const T& b) {
        // Strings match by content, and two nulls match; for other pointer types == compares
        // identity.
        if constexpr (std::is_same_v<T, StringPtr>) {
            return a == b || (a != nullptr && b != nullptr && a->view() == b->view());
        } else {
            return a == b;
        }
    }

    // The count stays between 0 and the vector's size.
    std::vector<T> _items;
    int32_t _size = 0;
    int32_t _version = 0;
};

} // namespace Platform::Net
