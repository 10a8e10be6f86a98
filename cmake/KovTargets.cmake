# Helpers that give every KOV target the same shape.

function(kov_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
    # GCC 12 and 13 report std::string's own copies as overlapping once -O3 inlines them
    # ("accessing 9223372036854775810 or more bytes", GCC bug 105329): a Release build with
    # the tests failed on "literal" + string. The warning is off where it misfires.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
endfunction()

# kov_subsystem(<folder> [DEPENDS <folder>...]): the library kov_<folder> of every .cpp below
# the folder (except the program's entry point and a testing/ subfolder, which only tests and
# benchmarks link), linking the libraries of the folders it stands on. Folders depend one way (tools/check_folder_graph.py), so the libraries link in
# that order without a group. A folder with no sources yet gives an interface library that
# only passes its dependencies on.
function(kov_subsystem folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "/testing/")
    set(target kov_${folder})
    set(dependencies "")
    foreach(dependency IN LISTS arg_DEPENDS)
        list(APPEND dependencies kov_${dependency})
    endforeach()
    if(NOT sources)
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${dependencies})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${dependencies})
    kov_warnings(${target})
endfunction()
