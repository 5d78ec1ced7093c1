# Helpers shared by every folder's CMakeLists.txt.
#
#   vx_platform_library(<name> [DEPS <platform libs>...] [QT <components>...])
#       A stand-in platform library: shared library vx_<name> from every source below the
#       calling folder except tests/ and data/. The folder is its public include directory.
#   vx_subsystem(<name> [DEPS <platform libs>...])
#       One of the program's subsystems: object library vx_<name>, folded into vexilcore.
#   vx_module(<target> SOURCES ... [DEPS ...])
#       A run-time module (MODULE library) loaded by name from bin/, never linked.
#   vx_tests(<name> LINKS <targets>...)
#       The folder's GoogleTest executable <name>_tests from tests/*.cpp, registered with CTest.
#   vx_process_tests(<target> SOURCES <files>... [DEPENDS <targets>...] [TIMEOUT <seconds>])
#       A whole-program test: it starts the built program (and the modules it needs) on a
#       virtual display, so it is built after them; registered with CTest.

include("${CMAKE_CURRENT_LIST_DIR}/TestCosts.cmake")

set(VX_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Xml Qt6::Network Qt6::Core5Compat)

function(vx_collect_sources out_var)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER _srcs EXCLUDE REGEX "/(tests|data|bench)/")
  set(${out_var} ${_srcs} PARENT_SCOPE)
endfunction()

# Start-up: a shared library binds its functions, virtual tables and type information to its
# own definitions when it is linked (-Bsymbolic), thousands of symbol look-ups fewer at every
# start; its other data, among them the inline and template variables the program and other
# libraries share with it, stay bound at run time, one object for all (the dynamic list
# cmake/dynamic-data-list.sh writes from the library's objects before each link).
function(vx_bind_locally target objects)
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  set(_list "${CMAKE_BINARY_DIR}/dynamic-lists/${target}.list")
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/dynamic-lists/${target}.objects" CONTENT "${objects}")
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND "${PROJECT_SOURCE_DIR}/cmake/dynamic-data-list.sh" "${_list}"
            "${CMAKE_BINARY_DIR}/dynamic-lists/${target}.objects"
    VERBATIM)
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic "LINKER:--dynamic-list=${_list}")
endfunction()

# Start-up: inline member functions and the functions of template instantiations a library
# compiles are its own (hidden): they leave its dynamic symbol table, so the loader's hash
# tables are smaller and another library's call to its own copy is never looked up. Data is
# unaffected (an inline function's static variables stay one object for all), and so are
# virtual tables and type information (dynamic_cast and typeid across libraries). Given to
# every library that shares the precompiled header (the flag must match it) and to the
# modules; the C add-ons are built apart and keep their exported entry points.
function(vx_hide_inlines target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
  endif()
endfunction()

function(vx_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;QT;EXCLUDE" ${ARGN})
  vx_collect_sources(_srcs)
  foreach(_ex IN LISTS ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "${_ex}")
  endforeach()
  add_library(vx_${name} SHARED ${_srcs})
  target_include_directories(vx_${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(vx_${name} PUBLIC ${VX_QT_LIBS})
  foreach(_dep IN LISTS ARG_DEPS)
    target_link_libraries(vx_${name} PUBLIC vx_${_dep})
  endforeach()
  foreach(_qt IN LISTS ARG_QT)
    target_link_libraries(vx_${name} PUBLIC Qt6::${_qt})
  endforeach()
  vx_precompile(vx_${name})
  vx_bind_locally(vx_${name} "$<TARGET_OBJECTS:vx_${name}>")
endfunction()

function(vx_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  vx_collect_sources(_srcs)
  foreach(_ex IN LISTS ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "${_ex}")
  endforeach()
  add_library(vx_${name} OBJECT ${_srcs})
  target_include_directories(vx_${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(vx_${name} PUBLIC ${VX_QT_LIBS}
                        Qt6::OpenGL Qt6::OpenGLWidgets Qt6::PrintSupport)
  foreach(_dep IN LISTS ARG_DEPS)
    target_link_libraries(vx_${name} PUBLIC vx_${_dep})
  endforeach()
  vx_precompile(vx_${name})
  set_property(GLOBAL APPEND PROPERTY VX_SUBSYSTEM_TARGETS vx_${name})
endfunction()

# Every subsystem's objects go into the one shared library vexilcore.
function(vx_finish_core)
  get_property(_targets GLOBAL PROPERTY VX_SUBSYSTEM_TARGETS)
  if(NOT _targets)
    target_sources(vexilcore PRIVATE "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  foreach(_t IN LISTS _targets)
    target_link_libraries(vexilcore PUBLIC ${_t})
  endforeach()
endfunction()

function(vx_module target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;DEPS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES PREFIX "")
  vx_hide_inlines(${target})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${ARG_OUTPUT_NAME}")
  endif()
endfunction()

function(vx_tests name)
  cmake_parse_arguments(ARG "" "SHARDS" "LINKS;SOURCES" ${ARGN})
  file(GLOB _tsrcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
                                      "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h")
  add_executable(${name}_tests ${_tsrcs} ${ARG_SOURCES})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LINKS} vx_testmain GTest::gtest GTest::gmock)
  target_include_directories(${name}_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  target_compile_definitions(${name}_tests PRIVATE
    VX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VX_BIN_DIR="${VEXIL_BIN_DIR}")
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  vx_test_precompile(${name}_tests)
  vx_test_linker(${name}_tests)
  vx_add_test(${name}_tests SHARDS "${ARG_SHARDS}" TIMEOUT 900 SLOTS ${VX_TEST_SLOTS_PER_CORE}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VX_BIN_DIR=${VEXIL_BIN_DIR}")
endfunction()

function(vx_process_tests target)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${VX_QT_LIBS} vx_testmain GTest::gtest)
  target_compile_definitions(${target} PRIVATE
    VX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data" VX_BIN_DIR="${VEXIL_BIN_DIR}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_dependencies(${target} vexil ${ARG_DEPENDS})
  vx_test_precompile(${target})
  vx_test_linker(${target})
  vx_add_test(${target} SHARDS "${ARG_SHARDS}" TIMEOUT ${ARG_TIMEOUT} SLOTS 1)
endfunction()

# The test programs are linked with LLVM's linker where there is one (a third of the GNU
# linker's time); the relocation packing that speeds the program's start-up is not theirs.
find_program(VX_LLD ld.lld)
function(vx_test_linker target)
  if(VX_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    get_target_property(_options ${target} LINK_OPTIONS)
    if(_options)
      list(REMOVE_ITEM _options "LINKER:-z,pack-relative-relocs")
      set_target_properties(${target} PROPERTIES LINK_OPTIONS "${_options}")
    endif()
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()

# CTest runs as many tests at once as scripts/test gives it slots: this many a core. A test
# program that computes takes a core's slots; a whole-program test, which mostly waits for the
# program on its virtual display to answer, takes one, so several run beside it.
set(VX_TEST_SLOTS_PER_CORE 4)

# vx_add_test(<program> SLOTS <n> [SHARDS <n>] [TIMEOUT <s>] [ENVIRONMENT <list>]): the test
# program registered with CTest, whole, or as n tests named <program>_<i> that each run every
# n-th of its cases (GoogleTest's sharding), so that a long program keeps every core busy and
# every case runs exactly once. CTest starts the longest first: each test's cost is its time
# in cmake/TestCosts.cmake.
function(vx_add_test program)
  cmake_parse_arguments(ARG "" "SHARDS;TIMEOUT;SLOTS" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${program} COMMAND ${program})
    set(_names ${program})
    set_tests_properties(${program} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    set(_names "")
    math(EXPR _last "${ARG_SHARDS} - 1")
    foreach(_i RANGE ${_last})
      set(_name ${program}_${_i})
      add_test(NAME ${_name} COMMAND ${program})
      set(_environment ${ARG_ENVIRONMENT} GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${_i})
      set_tests_properties(${_name} PROPERTIES ENVIRONMENT "${_environment}")
      list(APPEND _names ${_name})
    endforeach()
  endif()
  if(ARG_TIMEOUT)
    set_tests_properties(${_names} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
  set(_cost 1)
  if(DEFINED VX_TEST_COST_${program})
    list(LENGTH _names _n)
    math(EXPR _cost "(${VX_TEST_COST_${program}} + ${_n} - 1) / ${_n}")
  endif()
  set_tests_properties(${_names} PROPERTIES COST ${_cost} PROCESSORS ${ARG_SLOTS})
endfunction()

# vx_use_libcrypto(<target>): the target calls OpenSSL's libcrypto through the table of
# platform/win/WinLibCrypto.h, which loads the library when a cipher is first used: the
# headers and the library's name, no link (libcrypto is not mapped at every start).
function(vx_use_libcrypto target)
  find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
  string(REGEX MATCH "^[0-9]+" _major "${OPENSSL_VERSION}")
  target_include_directories(${target} PRIVATE "${OPENSSL_INCLUDE_DIR}" "${PROJECT_SOURCE_DIR}/platform/win")
  target_compile_definitions(${target} PRIVATE VX_LIBCRYPTO_SONAME="libcrypto.so.${_major}")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()

# The headers nearly every source includes, precompiled. GCC's precompiled header is a memory
# image of some 130 MB: it is made once, for vx_pch, and every library uses that one (they all
# take the same flags; only their own defines differ, which these headers never read). Other
# compilers make one small file per library.
function(vx_precompile target)
  vx_hide_inlines(${target})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    if(NOT TARGET vx_pch)
      add_library(vx_pch OBJECT "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
      target_link_libraries(vx_pch PRIVATE ${VX_QT_LIBS})
      vx_hide_inlines(vx_pch)
      _vx_precompiled_headers(vx_pch)
    endif()
    target_precompile_headers(${target} REUSE_FROM vx_pch)
  else()
    _vx_precompiled_headers(${target})
  endif()
endfunction()

# The test programs' headers, precompiled once for all of them (GCC; other compilers make one
# per program). GCC refuses a precompiled header when a macro it was made with is defined
# otherwise where it is used, and the test programs' defines differ (each its data folder, the
# toolkit's per-folder test paths, the toolkit modules each links): so the shared header is
# made with only the defines that every test program has alike, and the toolkit's per-folder
# test paths, which no test reads, are dropped everywhere. (The toolkit's test headers are not
# among them: they read which toolkit modules a program links.)
set(VX_TEST_PCH_HEADERS
  <gtest/gtest.h> <gmock/gmock.h>
  <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QMap> <QtCore/QVariant>
  <QtCore/QObject> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QByteArray>
  <QtCore/QTemporaryDir> <QtCore/QProcess> <QtCore/QCoreApplication> <QtCore/QStringList>
  <QtCore/QRegularExpression> <QtCore/QTimer> <QtCore/QThread> <QtCore/QElapsedTimer>
  <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QSettings> <QtCore/QTextStream>
  <QtGui/QImage> <QtGui/QPainter> <QtWidgets/QApplication> <QtWidgets/QWidget>
  <vector> <string> <memory> <map> <functional> <algorithm> <cmath> <limits>)
function(vx_test_precompile target)
  set(_drop -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  target_compile_options(${target} PRIVATE ${_drop})
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} PRIVATE ${VX_TEST_PCH_HEADERS})
    return()
  endif()
  if(NOT TARGET vx_test_pch)
    add_library(vx_test_pch OBJECT "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    # The flags of an executable's objects (position-independent, as the toolkit asks).
    set_target_properties(vx_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF AUTOMOC OFF)
    target_compile_options(vx_test_pch PRIVATE -fPIE -fPIC ${_drop})
    # Every test program links what vx_testmain links, so it has these modules' defines.
    target_link_libraries(vx_test_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test
      GTest::gtest GTest::gmock)
    target_precompile_headers(vx_test_pch PRIVATE ${VX_TEST_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM vx_test_pch)
endfunction()

function(_vx_precompiled_headers target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QMap> <QtCore/QVariant>
    <QtCore/QObject> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QByteArray>
    <vector> <string> <memory> <map> <functional> <algorithm>)
endfunction()

# Sources that cannot share a unity batch with their neighbours (a name of their own at
# namespace scope that another source of the same target defines too, or a namespace used at
# their top): scripts/unity-collisions finds them among every target's sources once all targets
# are defined, and they are compiled on their own.
function(vx_unity_skips)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(_dirs "")
  set(_todo "${PROJECT_SOURCE_DIR}")
  set(_lines "")
  while(_todo)
    list(POP_FRONT _todo _dir)
    list(APPEND _dirs "${_dir}")
    get_property(_subs DIRECTORY "${_dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND _todo ${_subs})
    get_property(_targets DIRECTORY "${_dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
      get_target_property(_type ${_target} TYPE)
      if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(_sources ${_target} SOURCES)
      get_target_property(_source_dir ${_target} SOURCE_DIR)
      foreach(_source IN LISTS _sources)
        if(_source MATCHES "\\.cpp$" AND NOT _source MATCHES "\\$<")
          cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${_source_dir}")
          string(APPEND _lines "${_target}\t${_source}\n")
        endif()
      endforeach()
    endforeach()
  endwhile()
  file(WRITE "${CMAKE_BINARY_DIR}/unity-sources.txt" "${_lines}")
  execute_process(COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/unity-collisions"
                          --sources "${CMAKE_BINARY_DIR}/unity-sources.txt"
                  OUTPUT_VARIABLE _skips RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "scripts/unity-collisions failed (${_result})")
  endif()
  string(STRIP "${_skips}" _skips)
  string(REPLACE "\n" ";" _skips "${_skips}")
  list(TRANSFORM _skips STRIP)
  list(LENGTH _skips _count)
  message(STATUS "Unity batches: ${_count} sources compiled on their own")
  if(_skips)
    set_source_files_properties(${_skips} DIRECTORY ${_dirs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
