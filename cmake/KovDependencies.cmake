# Every library comes from Debian's packages (tools/packages.txt installs them).

find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(Threads REQUIRED)

find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)

# What every folder may include from outside the project: boost (the pools) and TinyXML
# (the definition, material and menu readers). Headers of other projects are system headers
# so that our warnings-as-errors apply to our code only.
add_library(kov_third_party INTERFACE)
target_include_directories(kov_third_party SYSTEM INTERFACE ${Boost_INCLUDE_DIRS}
                           ${TINYXML_INCLUDE_DIR})
target_link_libraries(kov_third_party INTERFACE ${TINYXML_LIBRARY} Threads::Threads)

# What only platform/ includes: the window and input (SDL), the graphics device (OpenGL
# through libepoxy, text through FreeType, images through stb). Mesh files (Assimp) are
# added in platform/CMakeLists.txt.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(Freetype REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(kov_platform_third_party INTERFACE)
target_include_directories(kov_platform_third_party SYSTEM INTERFACE ${STB_INCLUDE_DIR}
                           ${FREETYPE_INCLUDE_DIRS})
target_link_libraries(kov_platform_third_party INTERFACE SDL2::SDL2 PkgConfig::EPOXY
                      Freetype::Freetype ${STB_LIBRARY})
