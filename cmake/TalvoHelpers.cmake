# Shared build helpers: isolated tests, benchmarks and translation files.

# talvo_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest program, run by CTest through scripts/isolated-test so that it gets the
# offscreen platform and its own empty XDG_CONFIG_HOME and TMPDIR. Run by hand, it still
# starts from empty settings of its own (tests/CleanSettings.cpp).
function(talvo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test talvo_test_settings ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_compile_definitions(${name} PRIVATE
    TALVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TALVO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TALVO_BIN_DIR="${TALVO_BIN_DIR}")
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/isolated-test $<TARGET_FILE:${name}>)
  # Ample for the slowest program under the sanitizers on two busy cores (several
  # minutes); only a hang should ever reach it.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

# talvo_add_bench(<name> SOURCES <files...> LIBS <targets...>)
# Benchmarks build with the project but are never run by CTest.
function(talvo_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
endfunction()

# talvo_add_translations(<target> <qm base name> <program folder>)
# Every language's .qm is built from the shared texts (resources/translations/common)
# plus the program's own sources (resources/translations/<program>), each area in its
# own .ts file, so areas can be translated independently.
function(talvo_add_translations target qmBase program)
  set(outputs)
  foreach(lang en uk)
    file(GLOB ts_files CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/resources/translations/common/*_${lang}.ts
      ${CMAKE_SOURCE_DIR}/resources/translations/${program}/*_${lang}.ts)
    list(SORT ts_files)
    set(qm ${TALVO_BIN_DIR}/${qmBase}_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TALVO_BIN_DIR}
      COMMAND Qt6::lrelease -silent ${ts_files} -qm ${qm}
      DEPENDS ${ts_files}
      VERBATIM)
    list(APPEND outputs ${qm})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# talvo_add_logger_library(<name> LINKS <targets...>)
# One room of the logger: a static library of every header and source in the calling
# folder, which is its include folder. Forms are found by AUTOUIC in the logger's forms
# folder, then the shared one; listing them as sources too makes two rules for one header
# under Ninja.
function(talvo_add_logger_library name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  qt_add_library(${name} STATIC ${sources})
  set_property(TARGET ${name} PROPERTY AUTOUIC_SEARCH_PATHS
    ${CMAKE_SOURCE_DIR}/resources/forms/logger ${CMAKE_SOURCE_DIR}/resources/forms)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
endfunction()

# talvo_share_qt_headers(<folders...>)
# Built with clang, every target in the folders (and below) that links Qt Widgets, directly
# or through our libraries, reads Qt's widget headers from one precompiled header rather
# than parsing them for each file: most of such a compile is that parse. Targets that link
# the store read QCustomPlot's header (which pulls in all of Qt's widget and print modules)
# from a second one. Each holds outside headers alone, built with the definitions every
# target that uses it has too; the definitions that differ between targets (QtTest's
# folders, our paths) are looked at by none of these headers, so one serves every folder.
# GCC reads a precompiled header whole for every file, which costs about what it saves; it
# builds without. Fuzz targets compile with flags of their own, and the files moc generates
# are too small to gain: both are left out.
function(talvo_share_qt_headers)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_library(talvo_widgets_header OBJECT ${CMAKE_SOURCE_DIR}/cmake/SharedHeader.cpp)
  target_link_libraries(talvo_widgets_header PRIVATE Qt6::Widgets)
  target_precompile_headers(talvo_widgets_header PRIVATE <QtWidgets>)
  # What the store links and defines for everything that links it.
  add_library(talvo_chart_header OBJECT ${CMAKE_SOURCE_DIR}/cmake/SharedHeader.cpp)
  target_link_libraries(talvo_chart_header PRIVATE Qt6::Widgets Qt6::Concurrent Qt6::PrintSupport
                        QCustomPlotQt6::QCustomPlotQt6)
  target_compile_definitions(talvo_chart_header PRIVATE QCUSTOMPLOT_USE_LIBRARY)
  target_precompile_headers(talvo_chart_header PRIVATE <QtWidgets> <qcustomplot.h>)
  set_target_properties(talvo_widgets_header talvo_chart_header PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  set(folders ${ARGN})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    if(folder MATCHES "/tests/fuzz$")
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
         OR target MATCHES "^talvo_(widgets|chart)_header$")
        continue()
      endif()
      talvo_link_closure(${target} closure)
      if("talvo_store" IN_LIST closure)
        target_precompile_headers(${target} REUSE_FROM talvo_chart_header)
      elseif("Qt6::Widgets" IN_LIST closure)
        target_precompile_headers(${target} REUSE_FROM talvo_widgets_header)
      else()
        continue()
      endif()
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
  endwhile()
endfunction()

# talvo_link_closure(<target> <out-var>)
# The target and every target it links, directly or through others.
function(talvo_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
    endif()
    get_target_property(type ${item} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
