# bench_physics measures our broad phases against Bullet's on the same recorded scene.
# Debian's libbullet-dev is the single-precision build; Bullet is linked here and into
# test_physics (as a GJK oracle) only, never into the game.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(${target} PRIVATE PkgConfig::BULLET)
