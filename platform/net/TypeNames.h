#pragma once

#include <string>
#include <string_view>

namespace Platform::Net {

// Library names as .NET records them with each class.
inline constexpr std::string_view MscorlibAssembly =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view NumericsAssembly =
    "System.Numerics, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "Name, Library" for a type of `assembly` (the runtime library when empty), as generic arguments name
// their types.
std::string AssemblyQualifiedName(std::string_view fullName, std::string_view assembly);

// A type name without the libraries of its generic arguments, so that files written by other runtime
// versions name the same types: "List`1[[System.Int32, mscorlib, Version=4.0.0.0, ...]]" becomes
// "List`1[[System.Int32]]". Text that is not a well-formed type name comes back unchanged.
std::string SimplifyTypeName(std::string_view name);

} // namespace Platform::Net
