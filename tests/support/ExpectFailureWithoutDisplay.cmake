# Runs a test executable's display tests where no display can be had (no DISPLAY, no Xvfb on
# the PATH): with KOV_REQUIRE_DISPLAY=1 they must fail and say why, without it they skip.
# cmake -DTEST_BINARY=<test executable> -DTEST_FILTER=<gtest filter> -P this file
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    PATH=/nonexistent ASAN_OPTIONS=detect_leaks=0)
execute_process(COMMAND ${no_display} KOV_REQUIRE_DISPLAY=1 ${TEST_BINARY}
                        --gtest_filter=${TEST_FILTER}
                RESULT_VARIABLE required_status OUTPUT_VARIABLE required_output
                ERROR_VARIABLE required_output)
if(required_status EQUAL 0)
    message(FATAL_ERROR "Display tests passed without a display although one is required:\n"
                        "${required_output}")
endif()
if(NOT required_output MATCHES "KOV_REQUIRE_DISPLAY is set")
    message(FATAL_ERROR "Display tests failed without saying a display was required "
                        "(status ${required_status}):\n${required_output}")
endif()
execute_process(COMMAND ${no_display} KOV_REQUIRE_DISPLAY=0 ${TEST_BINARY}
                        --gtest_filter=${TEST_FILTER}
                RESULT_VARIABLE optional_status OUTPUT_VARIABLE optional_output
                ERROR_VARIABLE optional_output)
if(NOT optional_status EQUAL 0 OR NOT optional_output MATCHES "SKIPPED")
    message(FATAL_ERROR "Without KOV_REQUIRE_DISPLAY the display tests should skip "
                        "(status ${optional_status}):\n${optional_output}")
endif()
