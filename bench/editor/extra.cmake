# bench_editor measures the editor's picking against Embree's on the same rays. Embree is
# linked here and into bench_paint only: a baseline, never in the game.
find_package(embree 3 REQUIRED)
target_link_libraries(${target} PRIVATE embree)
