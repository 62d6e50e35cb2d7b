# One static library per subsystem folder, so a subsystem's tests build and run on
# their own and the dependency direction between folders is enforced by the linker.

set(ZUVO_WARNINGS -Wall -Wextra -Wpedantic)

# zuvo_module(<target> <folder> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# DEPS are what the module's headers need, so its users get them too;
# PRIVATE_DEPS only its sources use.
function(zuvo_module target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT sources)
    # A subsystem without code yet still links, so dependents can name it.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${ZUVO_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# zuvo_tests(<target> <folder> [LIBS <targets>...] [LABELS <labels>...] [ENVIRONMENT <VAR=value>])
function(zuvo_tests target folder)
  cmake_parse_arguments(ARG "" "ENVIRONMENT" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${ZUVO_WARNINGS})
  target_compile_definitions(${target} PRIVATE ZUVO_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # Core tests run on a QCoreApplication, widget tests on a QApplication.
  if(folder MATCHES "^core/")
    set(test_main zuvo_test_main_core)
  else()
    set(test_main zuvo_test_main_widgets)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${test_main} GTest::gtest GTest::gmock)
  set(properties)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if("window" IN_LIST ARG_LABELS)
    # Each window test (each case of the program) gets an X server of its
    # own, so they run side by side: the real pointer and keyboard that one
    # drives are its own server's, out of reach of every other test.
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/own-display)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
