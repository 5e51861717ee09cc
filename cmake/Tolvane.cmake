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
# LLVM's linker, when it is installed, links the programs in half the time GNU ld takes, or less.
find_program(TOLVANE_LLD ld.lld)
if(TOLVANE_LLD)
    target_link_options(tolvane_options INTERFACE -fuse-ld=lld)
endif()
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

# Unity builds (the release, asan and tsan presets): the sources of one folder, with the folders beneath it,
# compile as one translation unit, so the engine's, fmt's and glm's headers are parsed once per folder
# instead of once per file. Files are only ever joined with their neighbours, so a helper in a source's
# anonymous namespace needs a name of its own within its folder (a new clash is a compile error, never a
# silent change). A source set SKIP_UNITY_BUILD_INCLUSION compiles alone.
option(TOLVANE_UNITY_BUILD "Compile each folder's sources as one translation unit" OFF)
function(tolvane_unity_groups target)
    if(NOT TOLVANE_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
        if(NOT inside OR NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        # The group is the file's folder, cut to two levels below its library (platform/render holds
        # render/gles and render/text; tests/core/audio holds tests/core/audio/ui).
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
        string(REPLACE "/" ";" parts "${relative}")
        list(LENGTH parts depth)
        math(EXPR depth "${depth} - 1")
        set(levels 2)
        if(relative MATCHES "^tests/")
            set(levels 3)
        endif()
        if(depth GREATER levels)
            set(depth ${levels})
        endif()
        list(SUBLIST parts 0 ${depth} folder)
        list(JOIN folder "/" group)
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${group}")
    endforeach()
endfunction()

# tolvane_library(NAME DIR DEPS...): one library per top-level folder, its sources globbed so that a new
# class pair needs no CMake edit.
function(tolvane_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC tolvane_options ${ARGN})
        tolvane_unity_groups(${name})
    else()
        # A folder with headers only (or none yet) still works as a dependency.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE tolvane_options ${ARGN})
    endif()
endfunction()
