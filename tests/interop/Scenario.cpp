/*
 * Replays text scripts on the game's classes and collections and prints the results in a fixed
 * text form, ready to be compared with the peer's. BuildScenario() applies each line to one saver
 * and one wallet, then lets a save system gather them into a storage root. Describe() walks such a
 * graph by runtime type, recursing through the DescribeOne overloads. RunOps() instead works on a
 * bare list and dictionary and prints their state after each line.
 */
#include "interop/Scenario.h"

#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/skins/SkinType.h"
#include "platform/net/Boxed.h"
#include "platform/net/Dictionary.h"
#include "platform/net/List.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Interop {

using namespace Platform::Net;
using Gameplay::Skins::SkinType;
using IntList = List<int32_t>;
using SkinLists = Dictionary<SkinType, std::shared_ptr<IntList>>;
using SkinInts = Dictionary<SkinType, int32_t>;
using IntBools = Dictionary<int32_t, bool>;
using StrInts = Dictionary<StringPtr, int32_t>;

// Opened in binary so that the text compares byte for byte; a file that cannot be opened throws
// instead of reading as empty.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

// std::getline yields no field after a final separator, so that empty field is added by hand: "a,"
// gives "a" and "", while empty text gives no fields at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::stringstream stream(text);
    while (std::getline(stream, field, separator)) {
        fields.push_back(field);
    }
    if (!text.empty() && text.back() == separator) {
        fields.emplace_back();
    }
    return fields;
}

std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

// Lines are trimmed before the test for '#', so indented comments are dropped too, and a carriage
// return at the end of a line does no harm. Trailing spaces are lost, so an empty last field has
// to be handled as a missing one.
std::vector<std::string> Lines(const std::filesystem::path& script) {
    std::vector<std::string> lines;
    for (const auto& raw : Split(ReadFile(script), '\n')) {
        std::string line = Trim(raw);
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

// "{repeat:TEXT:N}" stands for TEXT N times.
std::string Text(const std::string& field) {
    std::string result;
    size_t at = 0;
    for (;;) {
        size_t open = field.find("{repeat:", at);
        if (open == std::string::npos) {
            return result + field.substr(at);
        }
        result += field.substr(at, open - at);
        size_t close = field.find('}', open);
        // The 8 is the length of "{repeat:". In "a{repeat:xy:3}b" open is 1 and close is 13, so
        // the 4 characters "xy:3" are split into "xy" and "3" and the result is "axyxyxyb". The
        // repeated text can hold neither ':' nor '}'.
        auto parts = Split(field.substr(open + 8, close - open - 8), ':');
        for (int i = 0, n = std::stoi(parts[1]); i < n; ++i) {
            result += parts[0];
        }
        at = close + 1;
    }
}

SkinType Skin(const std::string& name) {
    if (name == "Plane") {
        return SkinType::Plane;
    }
    if (name == "Bomb") {
        return SkinType::Bomb;
    }
    throw std::runtime_error("unknown skin type " + name);
}

// Items go in one Add at a time, so the list's version and capacity come from that history and not
// from a bulk fill. Empty text gives an empty list, not null.
std::shared_ptr<IntList> Ints(const std::string& text) {
    auto list = std::make_shared<IntList>();
    if (!text.empty()) {
        for (const auto& item : Split(text, ',')) {
            list->Add(std::stoi(item));
        }
    }
    return list;
}

// Splits "key=value;key=value" at the first '=' of each item, so "a=b=c" gives the key "a" and the
// value "b=c". Repeats are expanded in keys; values are handed back raw for the caller to parse.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (text.empty()) {
        return pairs;
    }
    for (const auto& item : Split(text, ';')) {
        size_t eq = item.find('=');
        pairs.emplace_back(Text(item.substr(0, eq)), item.substr(eq + 1));
    }
    return pairs;
}

// Builds the object for a put line from its kind word and its text. Containers are filled entry by
// entry in script order: for skinlists, "Plane=1,2;Bomb=" sets Plane to a list of 1 and 2, then
// Bomb to an empty list. A number outside the range of its kind makes the std parser throw.
ObjectPtr MakeValue(const std::string& kind, const std::string& text) {
    if (kind == "null") {
        return nullptr;
    }
    if (kind == "int") {
        return Box<int32_t>(std::stoi(text));
    }
    if (kind == "long") {
        return Box<int64_t>(std::stoll(text));
    }
    if (kind == "string") {
        return std::make_shared<String>(Text(text));
    }
    if (kind == "intlist") {
        return Ints(text);
    }
    if (kind == "skinlists") {
        auto map = std::make_shared<SkinLists>();
        for (const auto& [key, value] : Pairs(text)) {
            map->Set(Skin(key), Ints(value));
        }
        return map;
    }
    if (kind == "skinints") {
        auto map = std::make_shared<SkinInts>();
        for (const auto& [key, value] : Pairs(text)) {
            map->Set(Skin(key), std::stoi(value));
        }
        return map;
    }
    if (kind == "intbools") {
        auto map = std::make_shared<IntBools>();
        for (const auto& [key, value] : Pairs(text)) {
            map->Set(std::stoi(key), value == "true");
        }
        return map;
    }
    if (kind == "strints") {
        auto map = std::make_shared<StrInts>();
        for (const auto& [key, value] : Pairs(text)) {
            map->Set(String::Make(key), std::stoi(value));
        }
        return map;
    }
    throw std::runtime_error("unknown value kind " + kind);
}

// The fields are "dict", the storage key, the operation, the entry key and the value. The last is
// read just for set, and an operation other than set or remove clears the map.
template <class D, class Key, class Value>
void DictOp(D& map, const std::vector<std::string>& f, Key key, Value value) {
    if (f[2] == "set") {
        map.Set(key(f[3]), value(f[4]));
    } else if (f[2] == "remove") {
        map.Remove(key(f[3]));
    } else {
        map.Clear();
    }
}

// Finds the concrete dictionary type by trial casts and supplies the matching parsers for key and
// value. A null pointer fails each cast, so a key that holds nothing ends in the exception as
// well.
void DictOp(const ObjectPtr& stored, const std::vector<std::string>& f) {
    auto intKey = [](const std::string& t) { return std::stoi(t); };
    auto intValue = [](const std::string& t) { return std::stoi(t); };
    if (auto map = std::dynamic_pointer_cast<StrInts>(stored)) {
        DictOp(
            *map, f, [](const std::string& t) { return String::Make(Text(t)); }, intValue);
    } else if (auto bools = std::dynamic_pointer_cast<IntBools>(stored)) {
        DictOp(*bools, f, intKey, [](const std::string& t) { return t == "true"; });
    } else if (auto skins = std::dynamic_pointer_cast<SkinInts>(stored)) {
        DictOp(*skins, f, Skin, intValue);
    } else if (auto lists = std::dynamic_pointer_cast<SkinLists>(stored)) {
        DictOp(*lists, f, Skin, Ints);
    } else {
        throw std::runtime_error("not a dictionary");
    }
}

// Counts UTF-16 units from UTF-8 bytes: continuation bytes add nothing, a four-byte lead adds 2
// for its surrogate pair, and other bytes add 1. A one-byte, a two-byte and a four-byte character
// take 7 bytes and give 1 + 1 + 2 = 4.
size_t Utf16Length(const std::string& text) {
    size_t length = 0;
    for (unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) {
            length += (byte & 0xF8) == 0xF0 ? 2 : 1;
        }
    }
    return length;
}

// The prefixes keep equal numbers of different types apart: 5 prints as i:5 for a 32-bit integer,
// l:5 for a 64-bit one and n:5 for a BigInteger.
std::string DescribeOne(int32_t value) {
    return "i:" + std::to_string(value);
}
std::string DescribeOne(bool value) {
    return value ? "true" : "false";
}
// The length before the text tells an empty string, "s0:", from null, and shows where the text
// ends even when it contains commas or brackets.
std::string DescribeOne(const StringPtr& value) {
    return value == nullptr ? "null"
                            : "s" + std::to_string(Utf16Length(value->value())) + ":" + value->value();
}
std::string DescribeOne(const BigInteger& value) {
    return "n:" + value.ToString();
}
std::string DescribeOne(SkinType value) {
    return "SkinType." + std::to_string(static_cast<int32_t>(value));
}
std::string DescribeOne(CurrencyType value) {
    return "CurrencyType." + std::to_string(static_cast<int32_t>(value));
}
// Declared before the templates because they call it for ObjectPtr elements, and a definition
// further down would not be found by lookup from inside them.
std::string DescribeOne(const ObjectPtr& value);

template <class T>
std::string DescribeOne(const std::shared_ptr<List<T>>& list) {
    if (list == nullptr) {
        return "null";
    }
    // A list of 1, 2 and 3 with version 3 and capacity 4 prints as List<v=3,cap=4>[i:1,i:2,i:3],
    // so two lists with equal items but different histories can still differ.
    std::string text = fmt::format("List<v={},cap={}>[", list->Version(), list->Capacity());
    bool first = true;
    for (const auto& item : *list) {
        text += (first ? "" : ",") + DescribeOne(item);
        first = false;
    }
    return text + "]";
}

template <class K, class V>
std::string DescribeOne(const std::shared_ptr<Dictionary<K, V>>& map) {
    if (map == nullptr) {
        return "null";
    }
    // The doubled brace is fmt's escape for a single one. Entries keep the dictionary's own
    // iteration order; sorting them would hide a difference in order.
    std::string text = fmt::format("Dict<v={},h={}>{{", map->Version(), map->HashSize());
    bool first = true;
    for (const auto& entry : *map) {
        text += (first ? "" : ";") + DescribeOne(entry.key) + "=>" + DescribeOne(entry.value);
        first = false;
    }
    return text + "}";
}

// Leaves text untouched when the type does not match, which lets the caller chain several attempts
// with ||.
template <class T>
bool Try(const ObjectPtr& value, std::string& text) {
    if (auto typed = std::dynamic_pointer_cast<T>(value)) {
        text = DescribeOne(typed);
        return true;
    }
    return false;
}

std::string DescribeOne(const ObjectPtr& value) {
    if (value == nullptr) {
        return "null";
    }
    if (auto boxed = std::dynamic_pointer_cast<Boxed<int32_t>>(value)) {
        return DescribeOne(boxed->value);
    }
    if (auto boxed = std::dynamic_pointer_cast<Boxed<int64_t>>(value)) {
        return "l:" + std::to_string(boxed->value);
    }
    if (auto boxed = std::dynamic_pointer_cast<Boxed<bool>>(value)) {
        return DescribeOne(boxed->value);
    }
    if (auto text = std::dynamic_pointer_cast<String>(value)) {
        // Naming StringPtr selects the string overload outright, so the call cannot come back to
        // this function.
        return DescribeOne(StringPtr(text));
    }
    if (auto storage = std::dynamic_pointer_cast<Core::DataStorage::DataStorage>(value)) {
        return "DataStorage(" + DescribeOne(storage->containers) + ")";
    }
    if (auto saver = std::dynamic_pointer_cast<Core::DataSaver>(value)) {
        // The store's dictionary is private; its description comes through the public view.
        auto view = std::shared_ptr<const Core::DataSaver::Store>(saver, &saver->data());
        // The view shares ownership with the saver but points at the dictionary inside it. The
        // const is cast away because the dictionary overload deduces its types from a pointer to a
        // non-const Dictionary; the overload just reads.
        return "DataSaver(" + DescribeOne(std::const_pointer_cast<Core::DataSaver::Store>(view)) + ")";
    }
    if (auto wallet = std::dynamic_pointer_cast<PlayerWallet>(value)) {
        using Amounts = PlayerWallet::Amounts;
        auto view = std::shared_ptr<const Amounts>(wallet, &wallet->amounts());
        return "PlayerWallet(" + DescribeOne(std::const_pointer_cast<Amounts>(view)) + ")";
    }
    std::string text;
    // The chain stops at the first type that matches, and that attempt has then filled text. A new
    // container type in a scenario needs an entry here, or its description throws.
    if (Try<IntList>(value, text) || Try<List<ObjectPtr>>(value, text) || Try<SkinLists>(value, text) ||
        Try<SkinInts>(value, text) || Try<IntBools>(value, text) || Try<StrInts>(value, text) ||
        Try<Dictionary<StringPtr, ObjectPtr>>(value, text)) {
        return text;
    }
    throw std::runtime_error("cannot describe " + std::string(value->NetTypeName()));
}

} // namespace

std::string Describe(const ObjectPtr& value) {
    return DescribeOne(value);
}

std::shared_ptr<Core::DataStorage::DataStorage> BuildScenario(const std::filesystem::path& script) {
    auto saver = std::make_shared<Core::DataSaver>();
    auto wallet = std::make_shared<PlayerWallet>();
    bool containers = true;
    for (const auto& line : Lines(script)) {
        // Fields are split at single spaces, so a value cannot contain a space and a doubled space
        // makes an empty field.
        auto f = Split(line, ' ');
        if (f[0] == "put") {
            // A missing fourth field becomes empty text, which is how a script writes an empty
            // string, list or dictionary.
            saver->PutData(Text(f[1]), MakeValue(f[2], f.size() > 3 ? f[3] : ""));
        } else if (f[0] == "remove") {
            saver->RemoveData(Text(f[1]));
        } else if (f[0] == "list") {
            // An earlier line must have put an int list under this key, since the nullptr default
            // is not checked before use. An operation other than add or removeat clears the list.
            auto list = saver->GetData<std::shared_ptr<IntList>>(Text(f[1]), nullptr);
            if (f[2] == "add") {
                list->Add(std::stoi(f[3]));
            } else if (f[2] == "removeat") {
                list->RemoveAt(std::stoi(f[3]));
            } else {
                list->Clear();
            }
        } else if (f[0] == "dict") {
            DictOp(saver->GetData<ObjectPtr>(Text(f[1]), nullptr), f);
        } else if (f[0] == "wallet") {
            // Amounts are parsed as BigInteger, so they may exceed 64 bits. A word other than set
            // or add means decrease.
            auto amount = BigInteger::Parse(f[2]);
            if (f[1] == "set") {
                wallet->SetCurrency(CurrencyType::Money, amount);
            } else if (f[1] == "add") {
                wallet->IncreaseCurrency(CurrencyType::Money, amount);
            } else {
                wallet->DecreaseCurrency(CurrencyType::Money, amount);
            }
        } else if (f[0] == "containers") {
            // The line acts as a switch wherever it stands in the script: the saver and wallet are
            // then not registered, whatever the other lines did to them.
            containers = false;
        } else {
            throw std::runtime_error("unknown operation " + line);
        }
    }
    // The system serves here to assemble the storage in memory. Saver and wallet are registered
    // after the whole script has run, so UpdateStorage() meets their final state, and it has to
    // run before the root is taken.
    Core::DataStorage::DataSaveSystem system("unused");
    if (containers) {
        system.AddSaveContainer(saver);
        system.AddSaveContainer(wallet);
    }
    system.UpdateStorage();
    return system.storage();
}

// Prints one state line for each script line that is neither blank nor a comment, which lets a
// mismatch be traced to its operation. The list and the map live across lines, so each result
// depends on all the operations before it. An unknown operation changes nothing but still prints.
std::string RunOps(const std::filesystem::path& script) {
    auto list = std::make_shared<IntList>();
    auto map = std::make_shared<Dictionary<int32_t, int32_t>>();
    std::string output;
    for (const auto& line : Lines(script)) {
        auto f = Split(line, ' ');
        if (f[0] == "list") {
            const std::string& op = f[1];
            if (op == "add") {
                list->Add(std::stoi(f[2]));
            } else if (op == "insert") {
                list->Insert(std::stoi(f[2]), std::stoi(f[3]));
            } else if (op == "removeat") {
                list->RemoveAt(std::stoi(f[2]));
            } else if (op == "remove") {
                list->Remove(std::stoi(f[2]));
            } else if (op == "set") {
                list->Set(std::stoi(f[2]), std::stoi(f[3]));
            } else if (op == "clear") {
                list->Clear();
            } else if (op == "capacity") {
                list->SetCapacity(std::stoi(f[2]));
            } else if (op == "addrange") {
                // Without a third field the range is empty, and AddRange is still called with it.
                // The values go in with one call, so the printed version and capacity are those of
                // a range insert and not of repeated Adds.
                auto items = Ints(f.size() > 2 ? f[2] : "");
                std::vector<int32_t> values(items->begin(), items->end());
                list->AddRange(values);
            } else if (op == "new") {
                list = std::make_shared<IntList>(std::stoi(f[2]));
            }
            std::string items;
            // Runs to the capacity while n gives the count, so a list with n=3 and capacity 4
            // prints four numbers, the last one from an unused slot.
            for (int32_t i = 0; i < list->Capacity(); ++i) {
                // Slots past the count, as the backing array holds them.
                items += (i > 0 ? "," : "") + std::to_string(list->Slot(i));
            }
            output += fmt::format("list v={} n={} items={}\n", list->Version(), list->Count(), items);
        } else {
            const std::string& op = f[1];
            if (op == "set") {
                map->Set(std::stoi(f[2]), std::stoi(f[3]));
            } else if (op == "add") {
                map->Add(std::stoi(f[2]), std::stoi(f[3]));
            } else if (op == "remove") {
                map->Remove(std::stoi(f[2]));
            } else if (op == "clear") {
                map->Clear();
            } else if (op == "new") {
                map = std::make_shared<Dictionary<int32_t, int32_t>>(std::stoi(f[2]));
            }
            std::string entries;
            // Freed entries are not printed themselves; the order in which they are reused shows
            // in where later keys appear.
            for (const auto& entry : *map) {
                entries += (entries.empty() ? "" : ",") + fmt::format("{}:{}", entry.key, entry.value);
            }
            // A map holding 1 and 2 might print "dict v=2 h=3 n=2 entries=1:10,2:20".
            output += fmt::format("dict v={} h={} n={} entries={}\n", map->Version(), map->HashSize(),
                                  map->Count(), entries);
        }
    }
    return output;
}

} // namespace Interop
