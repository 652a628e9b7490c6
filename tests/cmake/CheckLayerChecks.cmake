# cmake -DSOURCE_DIR=<project> -DWORK=<scratch dir> -DGENERATOR=<generator>
#       -P CheckLayerChecks.cmake
# Each case is one include or one link; "" as the wanted text means the check
# must pass, else it must fail with a message holding that text.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")

function(expect what result output want)
  if(want STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${what}: must pass, but failed:\n${output}")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${what}: must fail, but passed")
  else()
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
    string(FIND "${flat}" "${want}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${what}: failed without \"${want}\":\n${output}")
    endif()
  endif()
endfunction()

# ---- Includes: a src/ tree with a header in each folder, and Qt Gui and
# Widgets include folders of a few headers.
set(src "${WORK}/src")
foreach(file src/protocol/Rules.h src/discovery/Local.h src/panels/Panel.h src/ui/Window.h
             outside.h qt/QtGui/QColor qt/QtWidgets/QWidget qt/QtWidgets/qwidget.h)
  file(WRITE "${WORK}/${file}" "")
endforeach()
set(qt_dirs "${WORK}/qt/QtGui|${WORK}/qt/QtWidgets")

# folder|include line|wanted text
set(include_cases
  "discovery|#include <QWidget>|includes <QWidget>, a header of QtGui, QtWidgets"
  "discovery|#include \"QWidget\"|includes \"QWidget\", a header of QtGui, QtWidgets"
  "discovery|#include <QtGui/QColor>|a header of QtGui, QtWidgets"
  "discovery|  #  include \"qwidget.h\"|a header of QtGui, QtWidgets"
  "discovery|#include \"panels/Panel.h\"|includes \"panels/Panel.h\" from panels/"
  "discovery|#include \"../panels/Panel.h\"|from panels/"
  "discovery|#include <ui/Window.h>|from ui/"
  "discovery|#include \"ui/Generated.h\"|from ui/"
  "discovery|#include \"../../outside.h\"|a file outside"
  "discovery|#include \"protocol/Rules.h\"|"
  "discovery|#include \"Local.h\"|"
  "discovery|#include <QString>|"
  "protocol|#include <QString>|includes <QString>: Qt header"
  "protocol|#include \"QtCore/qglobal.h\"|Qt header"
  "protocol|#include \"discovery/Local.h\"|from discovery/, which this layer must not use (it may include from protocol)"
  "protocol|#include \"Rules.h\"|"
  "protocol|#include <cstdint>|")
foreach(case IN LISTS include_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 folder)
  list(GET fields 1 line)
  list(LENGTH fields n)
  set(want "")
  if(n GREATER 2)
    list(GET fields 2 want)
  endif()
  set(layer_args "")
  if(folder STREQUAL "discovery")
    set(layer_args -DUSES=protocol "-DFORBIDDEN=${qt_dirs}")
  endif()
  file(WRITE "${src}/${folder}/Case.cpp" "${line}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DDIR=${src}/${folder} -DROOT=${src} ${layer_args}
            -P ${SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(REMOVE "${src}/${folder}/Case.cpp")
  expect("${folder}: ${line}" "${result}" "${output}" "${want}")
endforeach()

# ---- Links: a scratch project of three layers and stand-ins for the Qt
# targets; each case's links are made from a subdirectory.
set(project "${WORK}/links")
file(WRITE "${project}/empty.cpp" "")
file(WRITE "${project}/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(layer_links CXX)
include(${SOURCE_DIR}/cmake/ZephTargets.cmake)
foreach(module Core Network Gui Widgets)
  add_library(Qt6::\${module} INTERFACE IMPORTED)
endforeach()
set_target_properties(Qt6::Network PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Core)
set_target_properties(Qt6::Widgets PROPERTIES INTERFACE_LINK_LIBRARIES \"Qt6::Core;Qt6::Gui\")
foreach(layer protocol discovery panels)
  add_library(zeph_\${layer} STATIC empty.cpp)
endforeach()
target_link_libraries(zeph_discovery PUBLIC zeph_protocol Qt6::Core Qt6::Network)
target_link_libraries(zeph_panels PUBLIC zeph_discovery Qt6::Widgets)
add_subdirectory(case)
zeph_check_no_qt_links(zeph_protocol)
zeph_check_no_qt_links(zeph_discovery \"Gui|Widgets\")
")
set(link_cases
  "|"
  "target_link_libraries(zeph_discovery PRIVATE zeph_panels)|zeph_discovery must not link Qt6::Widgets (zeph_discovery -> zeph_panels -> Qt6::Widgets)"
  "target_link_libraries(zeph_discovery PUBLIC $<$<CONFIG:Release>:zeph_panels>)|zeph_discovery must not link Qt6::Widgets"
  "add_library(indirect INTERFACE)
   target_link_libraries(indirect INTERFACE $<LINK_ONLY:Qt6::Gui>)
   target_link_libraries(zeph_discovery PRIVATE indirect)|(zeph_discovery -> indirect -> Qt6::Gui)"
  "target_link_libraries(zeph_discovery PRIVATE /usr/lib/libQt6Widgets.so.6)|must not link /usr/lib/libQt6Widgets.so.6"
  "add_library(ext::local INTERFACE IMPORTED)
   target_link_libraries(zeph_discovery PRIVATE ext::local)|links ext::local (zeph_discovery -> ext::local), which is not visible from the top directory"
  "target_link_libraries(zeph_protocol PRIVATE Qt6::Core)|zeph_protocol must not link Qt6::Core")
foreach(case IN LISTS link_cases)
  string(FIND "${case}" "|" bar REVERSE)
  string(SUBSTRING "${case}" 0 ${bar} links)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 want)
  file(WRITE "${project}/case/CMakeLists.txt" "${links}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  expect("links: ${links}" "${result}" "${output}" "${want}")
endforeach()
