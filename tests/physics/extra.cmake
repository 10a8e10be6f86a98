# test_physics checks GJK distances against Bullet's (Debian's single-precision build) as
# an independent oracle. Bullet is linked here and into bench_physics only, never into
# the game.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(${target} PRIVATE PkgConfig::BULLET)
