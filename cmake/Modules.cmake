# Unity builds: a target's own sources compile a few at a time as one unit (STOMPTOWN_UNITY_BATCH
# files, in the folder's order), so the heavy headers they share are parsed and their inline code
# generated once per unit rather than once per file. The units include the sources by their path
# from the project root, so ccache (with the root as its base folder) shares them between clones.
# A file whose file-local names (anonymous namespace, static functions) clash with a neighbour's
# goes in STOMPTOWN_OWN_UNIT and compiles alone, as does a file with compile definitions of its own.
set(STOMPTOWN_OWN_UNIT
  tests/engine/navigation/NavMeshAgentTest.cpp
  tests/game/level/magic_test.cpp
  tests/game/level/spinner_test.cpp
)
# stomptown_unity(target sources...): runs when the directory is done, so that per-file properties
# set after the target was made are seen.
function(stomptown_unity target)
  if(NOT STOMPTOWN_UNITY)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY STOMPTOWN_UNITY_SOURCES ${ARGN})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL stomptown_unity_batches ${target})")
endfunction()

function(stomptown_unity_batches target)
  get_target_property(srcs ${target} STOMPTOWN_UNITY_SOURCES)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity)
  set(batch "")
  set(count 0)
  set(index 0)
  list(LENGTH srcs left)
  foreach(src ${srcs})
    math(EXPR left "${left} - 1")
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    get_source_file_property(defs ${src} COMPILE_DEFINITIONS)
    if(NOT rel IN_LIST STOMPTOWN_OWN_UNIT AND NOT defs)
      set_source_files_properties(${src} PROPERTIES HEADER_FILE_ONLY ON)
      string(APPEND batch "#include \"${rel}\"\n")
      math(EXPR count "${count} + 1")
    endif()
    if(count GREATER 0 AND (count EQUAL STOMPTOWN_UNITY_BATCH OR left EQUAL 0))
      file(CONFIGURE OUTPUT ${dir}/unity_${index}.cpp CONTENT "${batch}" @ONLY)
      target_sources(${target} PRIVATE ${dir}/unity_${index}.cpp)
      set(batch "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
endfunction()

# One static library per engine folder, so a folder builds and tests on its own.
# stomptown_module(NAME engine_core DIR engine/core DEPS ... [EXCLUDE subdir ...])
# EXCLUDE names subfolders of DIR that are libraries of their own.
function(stomptown_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${M_DIR}/*.cpp)
  foreach(sub ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${M_DIR}/${sub}/")
  endforeach()
  if(srcs)
    add_library(${M_NAME} STATIC ${srcs})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
    stomptown_unity(${M_NAME} ${srcs})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One GoogleTest program per test folder: stomptown_tests(NAME test_engine_core DIR tests/engine/core DEPS ...
# [LABEL slow]); scripts/test leaves out the tests labelled slow unless asked for them.
function(stomptown_tests)
  cmake_parse_arguments(T "" "NAME;DIR;LABEL" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  stomptown_unity(${T_NAME} ${srcs})
  target_compile_definitions(${T_NAME} PRIVATE
    STOMPTOWN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    STOMPTOWN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_LABEL)
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 900 LABELS ${T_LABEL})
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
  endif()
endfunction()
