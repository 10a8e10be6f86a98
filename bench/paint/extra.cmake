# bench_paint measures ray-mesh picking against Embree's on the same rays. Embree is linked
# here and nowhere else: a baseline only, never in the game.
find_package(embree 3 REQUIRED)
target_link_libraries(${target} PRIVATE embree)
