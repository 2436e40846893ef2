# The suite of the Windows build: the core's tests and the tests of the Win32 services, which
# work on the real registry and start real processes. Cross-built, ctest runs each program
# through the emulator (Wine), one ctest test per program: a Wine start costs a good part of a
# second, and the registry tests share keys, so their cases run one after another.

# GoogleTest built with this compiler: an installed one when there is (a native Windows build),
# else from its sources, which Debian's libgtest-dev puts under /usr/src/googletest.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
    set(VANTREL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${VANTREL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest_main)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
endif()

# Every test of the core and of the windows without a toolkit: both are free of the platform by
# their own rule.
file(GLOB core_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core/*_test.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/forms/*_test.cpp)
add_executable(core_tests ${core_test_sources})
add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/support ${CMAKE_CURRENT_BINARY_DIR}/support)
target_link_libraries(core_tests PRIVATE vantrel_platform vantrel_test_support GTest::gtest_main)
add_test(NAME core_tests COMMAND core_tests)

add_executable(launch_probe platform/launch_probe_win32.cpp)

add_executable(platform_tests
    platform/registry_store_contract_test.cpp
    platform/win32_registry_store_test.cpp
    platform/win32_association_reader_test.cpp
    platform/process_launcher_win32_test.cpp
    platform/run_at_startup_win32_test.cpp
    platform/file_system_win32_test.cpp
    platform/system_clock_test.cpp
)
target_link_libraries(platform_tests PRIVATE vantrel_platform GTest::gtest_main)
add_dependencies(platform_tests launch_probe)
add_test(NAME platform_tests COMMAND platform_tests)

# The Windows front end's own services and rules: the open-file dialog's names, the arrows in a
# radio group, the tray tip's cut and the one-copy name.
add_executable(win32_tests win32/services_win32_test.cpp win32/radio_neighbour_test.cpp
               win32/tray_tip_test.cpp win32/one_copy_test.cpp)
target_link_libraries(win32_tests PRIVATE vantrel_win32 GTest::gtest_main)
add_test(NAME win32_tests COMMAND win32_tests)

set_tests_properties(core_tests platform_tests win32_tests PROPERTIES TIMEOUT 300)

if(CMAKE_CROSSCOMPILING_EMULATOR)
    # Wine starts its service processes with the first program of a session, and they keep that
    # program's output open for as long as they run: started from a test, they would hold ctest
    # up. This starts them first, with their output going nowhere.
    add_test(NAME wine_session
             COMMAND sh -c "\"$0\" wineboot -i >/dev/null 2>&1 </dev/null"
                     ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(wine_session PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
    set_tests_properties(core_tests platform_tests win32_tests PROPERTIES FIXTURES_REQUIRED wine)
endif()

# Reads the running program's windows back for the end-to-end scripts under Wine.
add_executable(window_probe win32/window_probe.cpp)
target_link_libraries(window_probe PRIVATE user32 gdi32 comctl32)
