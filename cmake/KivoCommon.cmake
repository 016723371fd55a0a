# Common compile settings carried by one INTERFACE target that every target links,
# plus helpers that add a module library and a test executable.

add_library(kivo_common INTERFACE)
target_compile_features(kivo_common INTERFACE cxx_std_20)
target_compile_options(kivo_common INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
target_compile_definitions(kivo_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  KIVO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  KIVO_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  KIVO_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  KIVO_VERSION_BUILD=${PROJECT_VERSION_TWEAK})
target_include_directories(kivo_common INTERFACE "${PROJECT_SOURCE_DIR}")

if(KIVO_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(kivo_common INTERFACE ${_san})
  target_link_options(kivo_common INTERFACE ${_san})
endif()
if(KIVO_FUZZ)
  # Coverage instrumentation for every library the fuzz targets link (clang only).
  target_compile_options(kivo_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(kivo_common INTERFACE -fsanitize=address,undefined)
endif()
if(KIVO_TSAN)
  target_compile_options(kivo_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(kivo_common INTERFACE -fsanitize=thread)
endif()

# kivo_add_module(NAME DIR dir [EXCLUDE files...] LIBS libs...)
# A static library of every .cpp under DIR (recursively). A folder with no sources
# yet becomes an INTERFACE library that only forwards its dependencies.
function(kivo_add_module name)
  cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp" "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.h"
    "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.qrc")
  foreach(_ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _src "${PROJECT_SOURCE_DIR}/${_ex}")
  endforeach()
  list(FILTER _src INCLUDE REGEX "\\.(cpp|qrc)$")
  if(_src)
    file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.h")
    add_library(${name} STATIC ${_src} ${_hdr})
    target_link_libraries(${name} PUBLIC kivo_common ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE kivo_common ${ARG_LIBS})
  endif()
endfunction()

# kivo_add_test(NAME DIR dir LIBS libs... [GUI | PAINT] [LABELS labels...] [EXTRA sources...])
# One GoogleTest executable of every .cpp under tests/DIR, registered as one CTest test.
# GUI tests run with a widget application, PAINT tests (drawing without widgets) with a
# GUI application, the others with a core application.
function(kivo_add_test name)
  cmake_parse_arguments(ARG "GUI;PAINT" "DIR" "LIBS;LABELS;EXTRA" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src} ${ARG_EXTRA})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kivo_test_main_gui ${ARG_LIBS})
  elseif(ARG_PAINT)
    target_link_libraries(${name} PRIVATE kivo_test_main_paint ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE kivo_test_main_core ${ARG_LIBS})
  endif()
  set(_labels ${ARG_LABELS})
  if(NOT _labels)
    set(_labels unit)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${_labels}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KIVO_SOURCE_DIR=${PROJECT_SOURCE_DIR};KIVO_PROGRAM_DIR=${KIVO_PROGRAM_DIR};KIVO_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()
