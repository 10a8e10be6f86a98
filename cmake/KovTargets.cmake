# Helpers that give every KOV target the same shape.

set(KOV_SUBSYSTEM_TARGETS "" CACHE INTERNAL "")

function(kov_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()

# kov_subsystem(<folder>): a static library kov_<folder> from every .cpp below the folder,
# except the program's entry point. Folders with no sources yet give no library.
function(kov_subsystem folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    if(NOT sources)
        return()
    endif()
    set(target kov_${folder})
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC kov_third_party)
    kov_warnings(${target})
    set(KOV_SUBSYSTEM_TARGETS ${KOV_SUBSYSTEM_TARGETS} ${target} CACHE INTERNAL "")
endfunction()

function(kov_engine_target)
    add_library(kov_engine INTERFACE)
    target_include_directories(kov_engine INTERFACE ${PROJECT_SOURCE_DIR})
    list(JOIN KOV_SUBSYSTEM_TARGETS "," group)
    target_link_libraries(kov_engine INTERFACE "$<LINK_GROUP:RESCAN,${group}>" kov_third_party)
endfunction()
