# The project's small CMake vocabulary: warnings, sanitizers and test
# registration are applied here once, not per folder.
include_guard(GLOBAL)

find_program(QV_CCACHE ccache)
if(QV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${QV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QV_CCACHE})
endif()

# Build type Ci (what .ci/run builds): optimised for the build's own time, not
# the program's: -O1 costs a third less compile time than -O2 and, without
# debug sections, objects and links are small. The tests run the same code.
# project() leaves the cache entries of a build type it does not know empty.
foreach(lang C CXX)
  if(NOT CMAKE_${lang}_FLAGS_CI)
    set(CMAKE_${lang}_FLAGS_CI "-O1 -DNDEBUG")
  endif()
endforeach()

# QV_UNITY compiles the sources of each target in batches, one translation
# unit a batch, so the Qt, standard and test headers are parsed once a batch
# rather than once a source (about a third of the processor time of the
# sources measured). Names in anonymous namespaces must then differ between
# the sources of one target: a helper several sources define alike lives in
# a header's namespace and comes in with a using-declaration. On by default
# for the Ci build type (a cold build); off for the others, where touching a
# source should recompile that source only.
if(CMAKE_BUILD_TYPE STREQUAL "Ci")
  set(qv_unity_default ON)
else()
  set(qv_unity_default OFF)
endif()
option(QV_UNITY "Compile each target's sources in batches" ${qv_unity_default})
set(QV_UNITY_BATCH 8 CACHE STRING "Sources a batch when QV_UNITY is on")
if(QV_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
endif()

add_library(qv_options INTERFACE)
target_compile_options(qv_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# lld links the hundred-odd test programs in about half the processor time of
# the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QV_HAVE_LLD)
if(QV_HAVE_LLD)
  target_link_options(qv_options INTERFACE -fuse-ld=lld)
endif()
target_compile_definitions(qv_options INTERFACE
  QT_NO_FOREACH)
if(QV_UNITY)
  # In a batch every source but the first is an included file to GCC, so a
  # test class derived from a fixture of an anonymous namespace looks like a
  # header's class with a file-local base.
  target_compile_options(qv_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # A batch's object holds the code of several sources, so a program that
  # needs one of them would link the others and the libraries they call (the
  # command-line tool would load the GUI stack). Each function in a section
  # of its own and the unreferenced ones dropped keep a program's libraries
  # what it uses.
  target_compile_options(qv_options INTERFACE -ffunction-sections -fdata-sections)
  target_link_options(qv_options INTERFACE -Wl,--gc-sections)
endif()
if(QV_SANITIZE)
  # GCC's instrumentation makes -Wmaybe-uninitialized see uninitialised
  # members in std::variant and std::string that are not there.
  target_compile_options(qv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(qv_options INTERFACE -fsanitize=address,undefined)
endif()
if(QV_COVERAGE)
  target_compile_options(qv_options INTERFACE --coverage)
  target_link_options(qv_options INTERFACE --coverage)
endif()

# qv_common_libraries_first(<target>), right after a program's
# add_executable: names the C and C++ runtimes and Qt Core, Gui and Widgets
# as the program's first libraries. The dynamic loader looks each symbol a
# library needs up through the program's libraries in the order the program
# names them; our static libraries name Qt and the runtimes after a dozen
# libraries the start hardly uses, so every lookup of malloc or of a Qt
# symbol would first miss in each of those (a tenth of the loader's work at
# the program's start). Not with the sanitizers, whose runtime must come
# first.
function(qv_common_libraries_first target)
  if(NOT QV_SANITIZE)
    # As options, ahead of every object and library of the link, and named
    # needed outright: the linker would otherwise order the libraries it
    # finds needed its own way.
    target_link_options(${target} PRIVATE
      "SHELL:-Wl,--push-state,--no-as-needed -lc -lstdc++ $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> -Wl,--pop-state")
  endif()
endfunction()

# qv_openssl_on_first_use(<target>), for a program: its calls into OpenSSL
# reach our definitions (platform/openssl), which open libcrypto and libssl
# the first time one is called, and the program names only the libraries it
# calls into, so neither is loaded at its start (their thousands of symbol
# bindings are done at load).
function(qv_openssl_on_first_use target)
  target_link_libraries(${target} PRIVATE qv_platform_openssl)
  target_link_options(${target} PRIVATE "LINKER:--as-needed")
endfunction()

# qv_add_library(NAME <target> [QT] [UI] [GLOB] [NO_UNITY] [DEPENDS <targets...>] [SOURCES <files...>])
# One static library per folder. QT links Qt Core, Sql and Network; UI adds
# Qt Gui and Widgets (screens, dialogs, print-outs). Without QT the library
# must stay free of Qt (the fiscal engine); without UI it must stay free of
# windows, so that command-line programs linking it load no GUI stack. GLOB
# takes every .cpp/.h of the folder (several people add files to the big
# folders).
function(qv_add_library)
  cmake_parse_arguments(A "QT;UI;GLOB;NO_UNITY" "NAME" "DEPENDS;SOURCES;PUBLIC_INCLUDES" ${ARGN})
  if(A_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(APPEND A_SOURCES ${globbed})
  endif()
  if(NOT A_SOURCES)
    # A folder whose first file has not arrived yet still gives a library.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(A_SOURCES ${stub})
  endif()
  add_library(${A_NAME} STATIC ${A_SOURCES})
  target_link_libraries(${A_NAME} PUBLIC qv_options ${A_DEPENDS})
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_SOURCE_DIR} ${A_PUBLIC_INCLUDES})
  if(A_QT OR A_UI)
    set_target_properties(${A_NAME} PROPERTIES AUTOMOC ON)
    target_link_libraries(${A_NAME} PUBLIC Qt6::Core Qt6::Sql Qt6::Network)
  endif()
  if(A_UI)
    target_link_libraries(${A_NAME} PUBLIC Qt6::Gui Qt6::Widgets)
  endif()
  if(A_NO_UNITY)
    # The command-line tool links a few of this library's sources: in
    # batches it would link their neighbours too, windows and all.
    set_target_properties(${A_NAME} PROPERTIES UNITY_BUILD OFF)
  endif()
endfunction()

# qv_add_test(NAME <target> [QT] [LABELS <labels...>] [TIMEOUT <s>] [DEPENDS <targets...>] SOURCES <files...>)
# A GoogleTest executable; every test case becomes its own CTest entry so
# `ctest -j` spreads them. Tests run headless. The program is also listed in
# test-programs.txt of the build folder: CI runs each one whole as well, so a
# test that passes only alone fails.
function(qv_add_test)
  cmake_parse_arguments(A "QT" "NAME;TIMEOUT" "DEPENDS;SOURCES;LABELS" ${ARGN})
  if(NOT A_LABELS)
    set(A_LABELS unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE qv_options ${A_DEPENDS} qv_testsupport GTest::gtest GTest::gmock)
  # The Ci build does not optimise the test sources themselves: the code
  # under test is optimised in its libraries, and optimising the assertions
  # and fixtures took about a fifth of the tests' compile time.
  target_compile_options(${A_NAME} PRIVATE $<$<CONFIG:Ci>:-O0>)
  set_property(GLOBAL APPEND PROPERTY QV_TEST_PROGRAMS "$<TARGET_FILE:${A_NAME}>")
  if(A_QT)
    # Qt tests get a QApplication (offscreen) before the first test runs.
    # A moc step only where a test source declares a QObject class: a
    # hundred-odd steps, each running the compiler for its macros, add up.
    foreach(src IN LISTS A_SOURCES)
      file(STRINGS ${src} declares REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
      if(declares)
        set_target_properties(${A_NAME} PROPERTIES AUTOMOC ON)
        break()
      endif()
    endforeach()
    target_link_libraries(${A_NAME} PRIVATE qv_gtest_qt_main)
  else()
    target_link_libraries(${A_NAME} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${A_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
