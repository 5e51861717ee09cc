#pragma once

#include <exception>
#include <string>
#include <typeinfo>

namespace Platform {

// The dotted form of a C++ type name, as log lines name types: Core::Configs::DefaultConfig becomes
// "Core.Configs.DefaultConfig".
std::string DottedTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DottedTypeName(typeid(T));
}

// The simple name: the last segment of the dotted name ("DataSaveWatcher").
std::string SimpleTypeName(const std::type_info& type);

// Type name and message of an exception in flight, for log lines: "Platform.NotFoundException: ...".
std::string DescribeException(const std::exception_ptr& error);

} // namespace Platform
