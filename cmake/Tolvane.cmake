# Shared compile settings for every Tolvane target.
add_library(tolvane_options INTERFACE)
target_compile_options(tolvane_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Werror)
# GCC 12 reports -Wrestrict and -Wmaybe-uninitialized inside libstdc++'s own string, regex and
# char_traits code once it inlines them at -O2/-O3 (GCC bugs 105329, 105562): not ours to fix, and
# they break -Werror builds at random.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tolvane_options INTERFACE -Wno-restrict -Wno-maybe-uninitialized)
endif()
target_compile_definitions(tolvane_options INTERFACE $<$<CONFIG:Debug>:TOLVANE_DEVELOPMENT_BUILD=1>)
# The checkout's folder reaches the few files that need it through a generated header rather than a
# command-line define, so that the compiler cache is shared between checkouts.
configure_file(${PROJECT_SOURCE_DIR}/cmake/SourceDir.h.in ${PROJECT_BINARY_DIR}/generated/SourceDir.h @ONLY)
target_include_directories(tolvane_options INTERFACE ${PROJECT_BINARY_DIR}/generated)
target_include_directories(tolvane_options INTERFACE ${PROJECT_SOURCE_DIR})
# A development build (the debug and sanitizer builds, and the "develop" preset that `./dev run` plays)
# carries the testers' debug panel.
option(TOLVANE_DEVELOPMENT "Optimised build with the development-build flag set (debug panel)" OFF)
if(TOLVANE_DEVELOPMENT)
    target_compile_definitions(tolvane_options INTERFACE TOLVANE_DEVELOPMENT_BUILD=1)
endif()
if(TOLVANE_SANITIZE)
    target_compile_options(tolvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
    target_link_options(tolvane_options INTERFACE -fsanitize=address,undefined)
    target_compile_definitions(tolvane_options INTERFACE TOLVANE_DEVELOPMENT_BUILD=1)
endif()
# The thread-sanitizer build (preset tsan) checks the code that crosses threads; it cannot be combined with
# the address sanitizer.
option(TOLVANE_TSAN "Build with the thread sanitizer" OFF)
if(TOLVANE_TSAN)
    if(TOLVANE_SANITIZE)
        message(FATAL_ERROR "TOLVANE_TSAN and TOLVANE_SANITIZE exclude each other")
    endif()
    target_compile_options(tolvane_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(tolvane_options INTERFACE -fsanitize=thread)
endif()

# tolvane_library(NAME DIR DEPS...): one library per top-level folder, its sources globbed so that a new
# class pair needs no CMake edit.
function(tolvane_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC tolvane_options ${ARGN})
    else()
        # A folder with headers only (or none yet) still works as a dependency.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE tolvane_options ${ARGN})
    endif()
endfunction()
