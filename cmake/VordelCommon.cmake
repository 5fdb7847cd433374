# Compile rules every target of the suite shares.
add_library(vordel_cfg INTERFACE)
add_library(Vordel::cfg ALIAS vordel_cfg)
target_compile_features(vordel_cfg INTERFACE cxx_std_20)
target_compile_options(vordel_cfg INTERFACE -Wall -Wextra -pedantic)
target_compile_definitions(vordel_cfg INTERFACE QT_NO_CAST_FROM_ASCII)

if(VORDEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A fuzz tree instruments every library for coverage; only the fuzz targets
# link libFuzzer's driver (fuzz/CMakeLists.txt).
if(VORDEL_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# vordel_add_gtest(NAME LABEL SOURCES... LIBS ...): one GoogleTest executable,
# registered with ctest under the given label (unit or e2e).
function(vordel_add_gtest name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Vordel::cfg GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} TIMEOUT 60 DISCOVERY_TIMEOUT 60)
endfunction()

# vordel_add_qtest(NAME SOURCES... LIBS ...): one QtTest executable on the
# offscreen platform, label ui.
function(vordel_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE Vordel::cfg Qt6::Test Qt6::Widgets ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ui TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Adds each listed subdirectory that exists, so that a subsystem folder joins
# the build as soon as it has a CMakeLists.txt.
macro(vordel_add_present_subdirectories)
  foreach(_vordel_dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_vordel_dir}/CMakeLists.txt)
      add_subdirectory(${_vordel_dir})
    endif()
  endforeach()
endmacro()
