/*
 * Writes and normalises .NET type names. SimplifyTypeName passes a name that contains a bracket to
 * NameParser, a recursive-descent parser whose TypeName and Argument methods call each other, copy
 * what they accept to an output string and step over library names. Results are kept in a table
 * shared by the whole process and guarded by a mutex.
 */
#include "platform/net/TypeNames.h"

#include <mutex>
#include <optional>
#include <unordered_map>

namespace Platform::Net {

std::string AssemblyQualifiedName(std::string_view fullName, std::string_view assembly) {
    std::string name(fullName);
    name += ", ";
    name += assembly.empty() ? MscorlibAssembly : assembly;
    return name;
}

namespace {

// TypeName := Name ('[' Argument (',' Argument)* ']')? ('[]')*
// Argument := '[' TypeName (',' Library)? ']'
class NameParser {
public:
    explicit NameParser(std::string_view text) : _text(text) {}

    std::optional<std::string> Parse() {
        std::string out;
        if (!TypeName(out) || _pos != _text.size()) {
            return std::nullopt;
        }
        return out;
    }

private:
    // Appends to `out` while it reads, so a failure can leave half a name there; Parse then drops
    // the whole string.
    bool TypeName(std::string& out) {
        size_t start = _pos;
        while (_pos < _text.size() && _text[_pos] != '[' && _text[_pos] != ']' && _text[_pos] != ',') {
            ++_pos;
        }
        if (_pos == start) {
            return false;
        }
        out.append(_text.substr(start, _pos - start));
        // "[[" opens generic arguments. Any other bracket except "[]" stays unread, so
        // "System.Int32[,]" ends before "[,]", Parse sees text left over, and SimplifyTypeName
        // returns the name unchanged.
        if (Peek("[[")) {
            out += '[';
            ++_pos;
            for (;;) {
                if (!Argument(out)) {
                    return false;
                }
                if (Peek(",")) {
                    out += ',';
                    ++_pos;
                    continue;
                }
                if (!Peek("]")) {
                    return false;
                }
                out += ']';
                ++_pos;
                break;
            }
        }
        while (Peek("[]")) {
            out += "[]";
            _pos += 2;
        }
        return true;
    }

    bool Argument(std::string& out) {
        if (!Peek("[")) {
            return false;
        }
        out += '[';
        ++_pos;
        if (!TypeName(out)) {
            return false;
        }
        // The library's own commas are skipped with it; a '[' inside it stops the scan and makes
        // the next check fail.
        if (Peek(",")) {
            // The library: up to the bracket that closes this argument.
            while (_pos < _text.size() && _text[_pos] != ']' && _text[_pos] != '[') {
                ++_pos;
            }
        }
        if (!Peek("]")) {
            return false;
        }
        out += ']';
        ++_pos;
        return true;
    }

    bool Peek(std::string_view what) const { return _text.substr(_pos, what.size()) == what; }

    std::string_view _text;
    size_t _pos = 0;
};

} // namespace

std::string SimplifyTypeName(std::string_view name) {
    if (name.find('[') == std::string_view::npos) {
        return std::string(name);
    }
    // Every read meets the same few dozen names: parse each once per process.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::string> known;
    std::lock_guard lock(mutex);
    auto found = known.find(std::string(name));
    if (found != known.end()) {
        return found->second;
    }
    auto simple = NameParser(name).Parse();
    std::string result = simple ? *simple : std::string(name);
    // The cap bounds the table's memory; names met after it is full are parsed again on each call.
    if (known.size() < 4096) {
        known.emplace(std::string(name), result);
    }
    return result;
}

} // namespace Platform::Net
