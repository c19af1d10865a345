# One static library per layer. A layer's sources are every .cpp/.h in its folder, so adding a
# file to a layer never means editing a shared list. Subfolders named in EXCLUDE are libraries
# of their own (the widgets over a layer that needs only Qt Gui, say).
function(vorq_add_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(folder IN LISTS LAYER_EXCLUDE)
    list(FILTER layer_sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(NOT layer_sources MATCHES "\\.cpp")
    # A layer that holds no code yet still carries its dependencies to its users.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${LAYER_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${layer_sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${LAYER_DEPENDS})
endfunction()

# One test executable per layer, built from every *_test.cpp in the folder. Subfolders named in
# EXCLUDE hold code the layer builds on its own (a test-double library, say). Files named in
# HOST_ONLY run the build machine's own programs (python3, sha256sum), which a cross-built test
# cannot start, or need POSIX (fork), so they are left out of cross builds.
function(vorq_add_layer_tests name)
  cmake_parse_arguments(TESTS "" "" "DEPENDS;EXCLUDE;HOST_ONLY" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(folder IN LISTS TESTS_EXCLUDE)
    list(FILTER test_sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(CMAKE_CROSSCOMPILING)
    foreach(file IN LISTS TESTS_HOST_ONLY)
      list(REMOVE_ITEM test_sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endforeach()
  endif()
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${TESTS_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VORQ_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine for Windows builds) each start costs time: one run of the whole
    # executable, not one per test case.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
