# The physics step is measured on the recorded scene of bench_physics.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/PhysicsScene.cpp)
