# The game's sounds are checked against what their generator writes.
add_dependencies(${target} make_sounds)
target_compile_definitions(${target} PRIVATE KOV_MAKE_SOUNDS="$<TARGET_FILE:make_sounds>")
