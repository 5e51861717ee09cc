/*
 * A hash map whose slot order, counters and saved record follow .NET's dictionary. Lookups, stores
 * and removals hash the key through KeyTraits<K>, pick a chain in `_buckets` and walk it through
 * the entries' links; the comparer object is only carried along for the record and takes no part
 * in finding keys. `_hashSize` is the bucket count the record reports, while `_buckets` has a
 * length of its own. Describe writes the counters and live pairs into a graph node, and Bind
 * rebuilds a dictionary from such a node by replaying Add and restoring the version last.
 */
#pragma once

#include "platform/engine/Exceptions.h"
#include "platform/net/HashHelpers.h"
#include "platform/net/SlotTraits.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Platform::Net {

// .NET's Dictionary<K,V> with the bookkeeping its save record shows, for the same history of calls:
// - `Version`: +1 for every Add, every store through Set (new key or not), every Remove that finds its key
//   and every Clear (even of an empty dictionary);
// - `HashSize`: 0 until the first store, then the bucket count: 3 (or the prime at or above a capacity
//   given to the constructor), growing to the prime at or above twice the count when a store finds every
//   entry slot used;
// - entry order: new entries fill the most recently freed slot first, else go at the end; iteration and
//   the file list live entries in slot order.
// Lookups use buckets of the model's own (hash codes never reach the file); there is no size-dependent
// allocation beyond the entries themselves.
template <class K, class V>
class Dictionary final : public Object {
public:
    // A slot is live exactly when its hashCode is not negative. The two uses of `next` count
    // differently: chain links are index + 1 and end at 0, free-list links are plain indexes and
    // end at -1.
    struct Entry {
        int32_t hashCode = -1; // -1: a free slot
        int32_t next = -1;     // live: the next entry of its bucket + 1 (0: none); free: the next free slot
        K key{};
        V value{};
    };

    // Walks the slots in index order, passing over free ones. It holds the vector and an index,
    // not an element pointer, and Remove does not shift slots, so a loop can step on after
    // removing the current entry. Equality compares the index alone, so both iterators must come
    // from the same dictionary.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        Iterator(const std::vector<Entry>* entries, size_t index) : _entries(entries), _index(index) {
            // The first slot may be free, so begin() has to move to a live one at once; with no
            // live slot it stops at the vector's size, which is end().
            Skip();
        }
        const Entry& operator*() const { return (*_entries)[_index]; }
        const Entry* operator->() const { return &(*_entries)[_index]; }
        Iterator& operator++() {
            ++_index;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        void Skip() {
            while (_index < _entries->size() && (*_entries)[_index].hashCode < 0) {
                ++_index;
            }
        }
        const std::vector<Entry>* _entries;
        size_t _index;
    };

    Dictionary() : _comparer(DefaultComparer<K>()) {}
    explicit Dictionary(int32_t capacity) : Dictionary() {
        if (capacity < 0) {
            throw ArgumentOutOfRangeException("capacity: Non-negative number required.");
        }
        // A capacity of 0 leaves the hash size at 0, as the default constructor does, so Describe
        // writes no KeyValuePairs member for it.
        if (capacity > 0) {
            Initialize(capacity);
        }
    }
    // C#'s collection initializer: one Add per pair.
    Dictionary(std::initializer_list<std::pair<K, V>> pairs) : Dictionary() {
        // A repeated key throws, as in any Add. Three distinct pairs leave Version at 3.
        for (const auto& [key, value] : pairs) {
            Add(key, value);
        }
    }
    static std::shared_ptr<Dictionary> Make(std::initializer_list<std::pair<K, V>> pairs = {}) {
        return std::make_shared<Dictionary>(pairs);
    }

    // Freed slots stay in the vector until reused or cleared: three stores and one removal give 3
    // - 1 = 2.
    int32_t Count() const { return static_cast<int32_t>(_entries.size()) - _freeCount; }
    int32_t Version() const { return _version; }
    int32_t HashSize() const { return _hashSize; }
    const std::shared_ptr<const EqualityComparer>& Comparer() const { return _comparer; }

    template <class L>
    bool ContainsKey(const L& key) const {
        return FindEntry(key) >= 0;
    }
    // When the key is missing, `value` keeps what the caller had in it. L may differ from K as
    // long as KeyTraits<K> can hash and compare it, and it must hash like the equal K.
    template <class L>
    bool TryGetValue(const L& key, V& value) const {
        int32_t index = FindEntry(key);
        if (index < 0) {
            return false;
        }
        value = _entries[static_cast<size_t>(index)].value;
        return true;
    }
    // The value; a NotFoundException naming the key when there is none.
    template <class L>
    const V& At(const L& key) const {
        // The returned reference points into the entry vector, so a later store that grows the
        // vector invalidates it, and removing the key resets the value it refers to.
        int32_t index = FindEntry(key);
        if (index < 0) {
            throw NotFoundException("The given key '" + KeyTraits<K>::Describe(key) +
                                    "' was not present in the dictionary.");
        }
        return _entries[static_cast<size_t>(index)].value;
    }
    template <class L>
    const V& operator[](const L& key) const {
        return At(key);
    }

    // C#'s indexer set: stores, replacing the value of a present key (which keeps its key object).
    void Set(K key, V value) { Insert(std::move(key), std::move(value), true); }
    // An ArgumentException when the key is present.
    void Add(K key, V value) { Insert(std::move(key), std::move(value), false); }

    template <class L>
    bool Remove(const L& key) {
        // With no entries there may be no buckets either, and the mask below would then index an
        // empty vector.
        if (_hashSize == 0 || _entries.empty()) {
            return false;
        }
        uint32_t hash = HashOf(key);
        // `link` points at the number that leads to the current entry: the bucket head at first,
        // then the previous entry's `next`. Unlinking is therefore the same single write in both
        // cases.
        int32_t* link = &_buckets[hash & (_buckets.size() - 1)];
        while (*link != 0) {
            int32_t index = *link - 1;
            Entry& entry = _entries[static_cast<size_t>(index)];
            if (entry.hashCode == static_cast<int32_t>(hash) && KeyTraits<K>::Equal(entry.key, key)) {
                *link = entry.next;
                entry.hashCode = -1;
                // Reuses the field that held the chain link, so the entry must be unlinked before
                // this. Removing slot 0 and then slot 2 makes the free list 2, 0, -1: the next new
                // key takes slot 2, the one after it slot 0.
                entry.next = _freeList;
                // Lets go of whatever the key and value own now, not when the slot is next filled.
                entry.key = K{};
                entry.value = V{};
                _freeList = index;
                ++_freeCount;
                ++_version;
                return true;
            }
            link = &entry.next;
        }
        return false;
    }

    // The hash size survives, so a cleared dictionary still reports its grown bucket count. The
    // bucket heads must be zeroed with the entries, or they would lead to slots that no longer
    // exist.
    void Clear() {
        if (!_entries.empty()) {
            std::fill(_buckets.begin(), _buckets.end(), 0);
            _entries.clear();
            _freeList = -1;
            _freeCount = 0;
        }
        ++_version;
    }

    Iterator begin() const { return Iterator(&_entries, 0); }
    Iterator end() const { return Iterator(&_entries, _entries.size()); }

    static std::string_view StaticTypeName() {
        static const std::string name = "System.Collections.Generic.Dictionary`2[[" + QualifiedName<K>() +
                                        "],[" + QualifiedName<V>() + "]]";
        return name;
    }
    static std::string_view StaticAssembly() { return {}; }
    std::string_view NetTypeName() const override { return StaticTypeName(); }
    bool IsCustomSerialized() const override { return true; }

    void Describe(GraphBuilder& builder, Nrbf::Node& node) const override {
        // Decided by the hash size, not by Count: a dictionary that was filled and then cleared
        // still writes KeyValuePairs, as an empty array.
        bool pairs = _hashSize != 0;
        node.classInfo = &Info(builder, pairs);
        node.values.resize(pairs ? 4 : 3);
        node.values[0] = Nrbf::Value::Int32(_version);
        node.values[1] = builder.Reference(_comparer.get());
        node.values[2] = Nrbf::Value::Int32(_hashSize);
        if (!pairs) {
            return;
        }
        // Sized by Count and filled from the iterator, which yields just the live entries, so `i`
        // ends at the array's length. `array` and the pair pointers are kept while more nodes are
        // created, so the builder must not move its nodes.
        Nrbf::Node& array = builder.NewArray(PairArrayType(), static_cast<size_t>(Count()));
        size_t i = 0;
        for (const Entry& entry : *this) {
            Nrbf::Node& pair = builder.NewStruct(PairInfoFor(builder, entry.value));
            pair.values[0] = SlotTraits<K>::ToValue(entry.key, builder);
            pair.values[1] = SlotTraits<V>::ToValue(entry.value, builder);
            array.values[i++] = Nrbf::Value::Of(&pair);
        }
        node.values[3] = Nrbf::Value::Of(&array);
    }

    // As .NET's deserialization does: the recorded comparer, a fresh table of the prime at or above the
    // recorded HashSize, one Add per recorded pair (duplicate or null keys are errors), then the recorded
    // Version.
    static std::shared_ptr<Dictionary> Bind(const Nrbf::Node& node, GraphBinder& binder) {
        // The class is checked before its member list is consulted, because the list of members to
        // expect depends on whether KeyValuePairs is there.
        if (!binder.IsClass(node, SimpleNameOf<std::shared_ptr<Dictionary>>())) {
            binder.ExpectClass(node, SimpleNameOf<std::shared_ptr<Dictionary>>(), {});
        }
        const Nrbf::ClassInfo& info = *node.classInfo;
        bool hasPairs = info.MemberIndex("KeyValuePairs") >= 0;
        if (hasPairs) {
            binder.ExpectClass(node, SimpleNameOf<std::shared_ptr<Dictionary>>(),
                               {"Version", "Comparer", "HashSize", "KeyValuePairs"});
        } else {
            binder.ExpectClass(node, SimpleNameOf<std::shared_ptr<Dictionary>>(),
                               {"Version", "Comparer", "HashSize"});
        }
        auto dictionary = std::make_shared<Dictionary>();
        binder.Remember(node, dictionary);
        int32_t version = binder.Int32Member(node, "Version");
        int32_t hashSize = binder.Int32Member(node, "HashSize");
        if (hashSize < 0) {
            GraphBinder::Fail(node, fmt::format("a dictionary with {} buckets", hashSize));
        }
        const Nrbf::Value& comparer = binder.Member(node, "Comparer");
        // A null comparer leaves the default one from the constructor in place.
        if (comparer.kind == Nrbf::Value::Kind::Object) {
            dictionary->_comparer = EqualityComparer::Bind(*comparer.object, binder);
        } else if (!comparer.IsNull()) {
            GraphBinder::Fail(node, "a dictionary comparer that is not an object");
        }
        if (hashSize != 0) {
            if (!hasPairs) {
                GraphBinder::Fail(node, "a dictionary with buckets but no KeyValuePairs");
            }
            // Sets the bucket count before the pairs are added, so that the Adds grow it only if
            // there are more pairs than it allows. The reserve below changes capacity alone;
            // growth is judged by the number of entries.
            dictionary->Initialize(hashSize);
            const Nrbf::Value& pairs = binder.Member(node, "KeyValuePairs");
            if (pairs.kind != Nrbf::Value::Kind::Object || pairs.object->kind != Nrbf::NodeKind::Array ||
                pairs.object->arrayType->shape != Nrbf::BinaryArrayType::Single) {
                GraphBinder::Fail(node, "the KeyValuePairs of a dictionary must be an array");
            }
            const Nrbf::Node& array = *pairs.object;
            dictionary->_entries.reserve(array.values.size());
            for (const auto& element : array.values) {
                if (element.kind != Nrbf::Value::Kind::Object) {
                    GraphBinder::Fail(array, "a dictionary entry that is not a key/value pair");
                }
                const Nrbf::Node& pair = *element.object;
                binder.ExpectClass(pair, PairSimpleName(), {"key", "value"});
                K key = SlotTraits<K>::FromValue(binder.Member(pair, "key"), binder, pair);
                // Only key types that can be compared with nullptr get this test; for an integer
                // key the block is dropped at compile time.
                if constexpr (requires { key == nullptr; }) {
                    if (key == nullptr) {
                        GraphBinder::Fail(pair, "a dictionary entry with a null key");
                    }
                }
                V value = SlotTraits<V>::FromValue(binder.Member(pair, "value"), binder, pair);
                // Looked up first so that a duplicate is reported against its node in the graph;
                // Add would throw an ArgumentException instead.
                if (dictionary->FindEntry(key) >= 0) {
                    GraphBinder::Fail(pair,
                                      "a dictionary with the key " + KeyTraits<K>::Describe(key) + " twice");
                }
                dictionary->Add(std::move(key), std::move(value));
            }
        }
        // Has to come after the Adds, each of which raised the counter: three pairs recorded with
        // Version 7 count up to 3 here and are then set to 7.
        dictionary->_version = version;
        return dictionary;
    }

private:
    static const std::string& PairName() {
        static const std::string name = "System.Collections.Generic.KeyValuePair`2[[" + QualifiedName<K>() +
                                        "],[" + QualifiedName<V>() + "]]";
        return name;
    }
    static const std::string& PairSimpleName() {
        static const std::string name = SimplifyTypeName(PairName());
        return name;
    }
    static const Nrbf::ClassInfo& PairInfo() {
        static const Nrbf::ClassInfo info{
            PairName(), {}, {"key", "value"}, {SlotTraits<K>::TypeOf(), SlotTraits<V>::TypeOf()}};
        return info;
    }
    // A value slot of type ObjectPtr can hold objects of different classes, so the builder is
    // given the object itself along with its member index, 1. Other value types share one fixed
    // description.
    static const Nrbf::ClassInfo& PairInfoFor(GraphBuilder& builder, const V& value) {
        if constexpr (std::is_same_v<V, ObjectPtr>) {
            return builder.StructInfo(PairInfo(), 1, value.get());
        } else {
            return PairInfo();
        }
    }
    // The type of the KeyValuePairs member, with "[]" after the pair's name; PairArrayType
    // describes the array itself and names its element without it.
    static const Nrbf::TypeSpec& PairArraySpec() {
        static const Nrbf::TypeSpec typeSpec = Nrbf::TypeSpec::Class(PairName() + "[]", {});
        return typeSpec;
    }
    static const Nrbf::ArrayType& PairArrayType() {
        static const Nrbf::ArrayType type{Nrbf::BinaryArrayType::Single, 1,
                                          Nrbf::TypeSpec::Class(PairName(), {})};
        return type;
    }
    // The order of names and types must match the order in which Describe fills `node.values`,
    // with KeyValuePairs last because it is optional.
    static Nrbf::ClassInfo MakeInfo(const Nrbf::TypeSpec& comparer, bool pairs) {
        Nrbf::ClassInfo info{std::string(StaticTypeName()),
                             {},
                             {"Version", "Comparer", "HashSize"},
                             {SlotTraits<int32_t>::TypeOf(), comparer, SlotTraits<int32_t>::TypeOf()}};
        if (pairs) {
            info.memberNames.push_back("KeyValuePairs");
            info.memberTypes.push_back(PairArraySpec());
        }
        return info;
    }
    // The record names the comparer's own class: the default comparer's description is fixed, a comparer
    // read from a file gets one copied into the graph.
    const Nrbf::ClassInfo& Info(GraphBuilder& builder, bool pairs) const {
        const auto& fallback = DefaultComparer<K>();
        if (_comparer == fallback ||
            (_comparer->NetTypeName() == fallback->NetTypeName() && _comparer->assembly().empty())) {
            // These are built once per K and V and shared by all graphs, which works because they
            // depend on nothing but the default comparer's name. Any other comparer gets a
            // description owned by the graph being built.
            static const Nrbf::TypeSpec typeSpec =
                Nrbf::TypeSpec::Class(std::string(fallback->NetTypeName()), {});
            static const Nrbf::ClassInfo withPairs = MakeInfo(typeSpec, true);
            static const Nrbf::ClassInfo withoutPairs = MakeInfo(typeSpec, false);
            return pairs ? withPairs : withoutPairs;
        }
        auto typeSpec = Nrbf::TypeSpec::Class(std::string(_comparer->NetTypeName()), _comparer->assembly());
        return builder.graph().Own(MakeInfo(typeSpec, pairs));
    }

    template <class L>
    static uint32_t HashOf(const L& key) {
        // Clearing the top bit keeps the hash non-negative as an int32_t, so that it cannot be
        // mistaken for the -1 of a free slot.
        return KeyTraits<K>::Hash(key) & 0x7FFFFFFFu;
    }

    template <class L>
    int32_t FindEntry(const L& key) const {
        // Placed before the empty test so that the key is checked even when there is nothing to
        // search.
        if constexpr (std::is_same_v<K, StringPtr> && std::is_same_v<L, StringPtr>) {
            KeyTraits<K>::CheckNotNull(key);
        }
        if (_entries.empty()) {
            return -1;
        }
        uint32_t hash = HashOf(key);
        for (int32_t link = _buckets[hash & (_buckets.size() - 1)]; link != 0;) {
            const Entry& entry = _entries[static_cast<size_t>(link - 1)];
            // The stored hash is compared first, which spares most key comparisons in a chain
            // shared by different hashes.
            if (entry.hashCode == static_cast<int32_t>(hash) && KeyTraits<K>::Equal(entry.key, key)) {
                return link - 1;
            }
            link = entry.next;
        }
        return -1;
    }

    // Allocates nothing: it sets the number that the record reports and that Insert grows by. The
    // bucket vector appears with the first entry.
    void Initialize(int32_t capacity) {
        _hashSize = HashHelpers::GetPrime(capacity);
        _freeList = -1;
    }

    // The shared path of Add and Set. Key and value are taken by value, so arguments copied from
    // this dictionary's own entries outlive a move of the vector. A refused duplicate throws
    // before any entry or the version has changed.
    void Insert(K key, V value, bool overwrite) {
        KeyTraits<K>::CheckNotNull(key);
        if (_hashSize == 0) {
            Initialize(0);
        }
        int32_t found = FindEntry(key);
        if (found >= 0) {
            if (!overwrite) {
                throw ArgumentException("An item with the same key has already been added. Key: " +
                                        KeyTraits<K>::Describe(key));
            }
            _entries[static_cast<size_t>(found)].value = std::move(value);
            ++_version;
            return;
        }
        uint32_t hash = HashOf(key);
        int32_t index;
        if (_freeCount > 0) {
            index = _freeList;
            _freeList = _entries[static_cast<size_t>(index)].next;
            --_freeCount;
        } else {
            // Reached only when no slot is free, so the vector's size is the live count here. The
            // fourth key finds 3 of 3 used and raises the count to 7, the eighth raises it to 17.
            if (static_cast<int32_t>(_entries.size()) == _hashSize) {
                _hashSize = HashHelpers::ExpandPrime(static_cast<int32_t>(_entries.size()));
            }
            index = static_cast<int32_t>(_entries.size());
            _entries.emplace_back();
            // Keeps at least one bucket per slot: 8 with the first entry, 16 with the ninth. The
            // new slot still has hashCode -1, so Rehash passes over it and it is linked just once,
            // below.
            if (_entries.size() > _buckets.size()) {
                Rehash(std::max<size_t>(8, _buckets.size() * 2));
            }
        }
        // Taken only now, since adding a slot can move the entries and Rehash replaces the
        // buckets.
        Entry& entry = _entries[static_cast<size_t>(index)];
        int32_t& bucket = _buckets[hash & (_buckets.size() - 1)];
        entry.hashCode = static_cast<int32_t>(hash);
        // The new entry becomes the head of its chain and points to the former head.
        entry.next = bucket;
        entry.key = std::move(key);
        entry.value = std::move(value);
        bucket = index + 1;
        ++_version;
    }

    // Rebuilds the chains from the stored hashes without touching keys. `bucketCount` must be a
    // power of two, because the bucket is picked with a mask; slot order does not change.
    void Rehash(size_t bucketCount) {
        _buckets.assign(bucketCount, 0);
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry& entry = _entries[i];
            // The `next` of a free slot belongs to the free list and must not be overwritten.
            if (entry.hashCode < 0) {
                continue;
            }
            int32_t& bucket = _buckets[static_cast<uint32_t>(entry.hashCode) & (bucketCount - 1)];
            entry.next = bucket;
            bucket = static_cast<int32_t>(i) + 1;
        }
    }

    std::vector<Entry> _entries;
    std::vector<int32_t> _buckets; // head entry + 1 per bucket, 0 when empty; a power of two in size
    int32_t _hashSize = 0;
    int32_t _freeList = -1;
    int32_t _freeCount = 0;
    int32_t _version = 0;
    std::shared_ptr<const EqualityComparer> _comparer;
};

} // namespace Platform::Net
