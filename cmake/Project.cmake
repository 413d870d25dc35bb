# Shared build settings of every room.
if(WIN32)
  set(ZOR_PLATFORM win32)
else()
  set(ZOR_PLATFORM posix)
endif()

add_library(zor_options INTERFACE)
# Compiler flags only for the compilers: the resource compiler takes definitions and include folders.
target_compile_options(zor_options INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wno-missing-field-initializers>)
target_include_directories(zor_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(zor_options INTERFACE
  ZOR_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} ZOR_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  ZOR_VERSION_PATCH=${PROJECT_VERSION_PATCH} ZOR_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})
if(WIN32)
  enable_language(RC)
  target_compile_definitions(zor_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)
  target_link_options(zor_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()
if(ZOR_SANITIZE)
  target_compile_options(zor_options INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined>)
  target_link_options(zor_options INTERFACE -fsanitize=address,undefined)
endif()

# nlohmann-json, header-only: the system's copy serves both targets. The cross build sees only its
# own folder, which the system's headers stay out of.
find_path(ZOR_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${ZOR_NLOHMANN_JSON_DIR}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(zor_json INTERFACE)
target_include_directories(zor_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include)

# GoogleTest: the system's on Linux, built from Debian's sources with the cross compiler.
if(CMAKE_CROSSCOMPILING)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

include(GoogleTest)

# zor_discover_tests(EXECUTABLE [PREFIX p] [FILTER f] [SERIAL] [LOCK resource] [ENV VAR=value ...]):
# every case of a test executable as a CTest test of its own, so a red run names the case; listed
# when CTest runs (under Wine through the emulator, which is not there at build time on every
# machine). Cases that share a LOCK never run at the same time (one Wine registry, say).
function(zor_discover_tests executable)
  cmake_parse_arguments(D "SERIAL" "PREFIX;FILTER;LOCK" "ENV" ${ARGN})
  set(properties TIMEOUT 600)
  if(D_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(D_LOCK)
    list(APPEND properties RESOURCE_LOCK ${D_LOCK})
  endif()
  string(MAKE_C_IDENTIFIER "${executable}_${D_PREFIX}cases" cases)
  set(options TEST_LIST ${cases})
  if(D_PREFIX)
    list(APPEND options TEST_PREFIX ${D_PREFIX})
  endif()
  if(D_FILTER)
    list(APPEND options TEST_FILTER ${D_FILTER})
  endif()
  gtest_discover_tests(${executable} ${options} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES ${properties})
  # The discovery passes properties on as single words, which an environment of several variables
  # is not: it is set on the listed cases by a script that CTest reads after theirs.
  if(D_ENV)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${cases}_environment.cmake)
    file(WRITE ${script} "if(DEFINED ${cases})\n"
                         "  set_tests_properties(\${${cases}} PROPERTIES ENVIRONMENT [==[${D_ENV}]==])\n"
                         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# zor_test(NAME SOURCES ... LIBS ... [LOCK resource] [ENV VAR=value ...]): one test executable of a room, run by
# CTest case by case (under Wine through the cross-compiling emulator on win32). Its main
# (tests/common) makes a message box that no test expects a failure instead of a wait; a library
# that the test loads has its boxes caught by the test's watcher.
function(zor_test name)
  cmake_parse_arguments(T "" "LOCK" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT TARGET zor_test_main)
    add_library(zor_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/common/TestMain.cpp)
    target_link_libraries(zor_test_main PUBLIC GTest::gtest zor_platform zor_options)
    target_include_directories(zor_test_main PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} zor_test_main zor_options)
  set(lock)
  if(T_LOCK)
    set(lock LOCK ${T_LOCK})
  endif()
  zor_discover_tests(${name} ${lock} ENV "ZOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${T_ENV})
endfunction()

# Adds a room's sources when its folder has a CMakeLists.txt, so rooms can land one by one.
macro(zor_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()
