/*
 * Turns runtime type information into readable dotted names and puts such a name in front of an
 * exception's message. DottedTypeName does the demangling and the replacement of "::"; the other
 * two functions build on its result.
 */
#include "platform/engine/TypeName.h"

#include <cxxabi.h>
#include <memory>

namespace Platform {

std::string DottedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer allocated with malloc, so the deleter has to be free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

std::string SimpleTypeName(const std::type_info& type) {
    std::string dotted = DottedTypeName(type);
    // Strip template arguments before looking for the last dot.
    std::string head = dotted.substr(0, dotted.find('<'));
    auto dot = head.rfind('.');
    // The dot comes from the head but the cut is made in the full name, so arguments survive:
    // "A.B<C.D>" gives "B<C.D>".
    return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

std::string DescribeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return DottedTypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace Platform
