# The headless network driver that the namespace test starts twice.
add_executable(netprobe ${PROJECT_SOURCE_DIR}/tools/netprobe/NetProbe.cpp)
target_link_libraries(netprobe PRIVATE kov_network)
kov_warnings(netprobe)
if(KOV_SANITIZE)
    target_sources(netprobe PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/SanitizerDefaults.cpp)
endif()
add_dependencies(${target} netprobe)
target_compile_definitions(${target} PRIVATE KOV_NETPROBE="$<TARGET_FILE:netprobe>")
