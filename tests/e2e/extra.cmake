# The end-to-end harness speaks to the X server itself for the window manager's close
# request (tests/e2e/support/KovE2e.cpp).
find_package(X11 REQUIRED)
target_link_libraries(${target} PRIVATE X11::X11)
