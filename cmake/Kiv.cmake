# Helpers shared by the subsystem, test, benchmark and fuzz folders.

set(KIV_ALL_LIBRARIES "" CACHE INTERNAL "")

# kiv_library(<name> [DEPENDS <lib>...])
# Builds kiv_<name> from every .cpp of the calling folder. Headers are included
# as "<name>/File.h" from src/.
function(kiv_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(kiv_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A folder with headers only, or none yet.
    add_library(kiv_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(kiv_${name} ${scope} "${CMAKE_SOURCE_DIR}/src")
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(kiv_${name} ${scope} kiv_${dep})
  endforeach()
  set(KIV_ALL_LIBRARIES kiv_${name} ${KIV_ALL_LIBRARIES} CACHE INTERNAL "")
endfunction()

# kiv_tests(<subsystem> [DEPENDS <lib>...])
# One test program per subsystem from every .cpp of the calling folder; each
# test is registered with CTest. Tests run with their own XDG folders so they
# never touch the user's preferences, and each test process gets private ones
# below those (tests/common/TestMain.cpp).
function(kiv_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(kiv_tests_${name} ${sources} "${CMAKE_SOURCE_DIR}/tests/common/TestMain.cpp"
    "${CMAKE_SOURCE_DIR}/tests/common/LeakSuppressions.cpp")
  target_include_directories(kiv_tests_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(kiv_tests_${name} PRIVATE kiv_${name} GTest::gtest GTest::gmock)
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(kiv_tests_${name} PRIVATE kiv_${dep})
  endforeach()
  target_compile_definitions(kiv_tests_${name} PRIVATE
    KIV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KIV_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources")
  gtest_discover_tests(kiv_tests_${name}
    DISCOVERY_TIMEOUT 60
    TEST_LIST kiv_tests_${name}_TESTS
    PROPERTIES TIMEOUT 300)
  # The environment of the discovered tests. A list cannot go through the
  # PROPERTIES of gtest_discover_tests (it is split into separate arguments
  # there, and only its first item would reach the tests), so a script that
  # CTest reads after the list of discovered tests sets it on all of them.
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  set(environment
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_STATE_HOME=${home}/state"
    "TZ=UTC"
    "LC_ALL=C"
    "QT_QPA_PLATFORM=offscreen")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/kiv_tests_${name}_environment.cmake")
  file(WRITE "${script}"
    "if(kiv_tests_${name}_TESTS)\n"
    "  set_tests_properties(\${kiv_tests_${name}_TESTS}\n"
    "    PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
