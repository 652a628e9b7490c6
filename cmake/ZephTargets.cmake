# Helpers shared by the folder targets.

# zeph_add_gtest(NAME SOURCES... LIBS ... [WIDGETS])
# A GoogleTest executable registered with ctest. WIDGETS marks a test that
# needs a QApplication: it gets the shared widget-test main() and runs on the
# offscreen platform.
function(zeph_add_gtest name)
  cmake_parse_arguments(ARG "WIDGETS;E2E" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_WIDGETS)
    list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/WidgetTestMain.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  if(NOT ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(props "")
  if(ARG_WIDGETS)
    list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set(labels unit)
  if(ARG_E2E)
    set(labels e2e)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${labels} ${props}
    DISCOVERY_TIMEOUT 60)
endfunction()

# Keeps a standard-library-only target free of Qt: the build fails when any
# of its sources includes a Qt header (checked on every build), and
# zeph_check_no_qt_links fails the configure step when it links a Qt target.
function(zeph_forbid_qt target)
  add_custom_target(${target}_no_qt ALL
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_CURRENT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoQt.cmake
    COMMENT "Checking that ${target} uses no Qt header"
    VERBATIM)
  add_dependencies(${target} ${target}_no_qt)
endfunction()

# Keeps a Qt Core and Network layer free of the widgets: the build fails when
# any of its sources includes a header of Qt Gui or Qt Widgets (checked on
# every build), and zeph_check_no_qt_links(target "Gui|Widgets") fails the
# configure step when it links them.
function(zeph_forbid_qt_widgets target)
  set(forbidden "")
  foreach(module Gui Widgets)
    if(NOT TARGET Qt6::${module})
      find_package(Qt6 COMPONENTS ${module} QUIET)
    endif()
    if(NOT TARGET Qt6::${module})
      continue()
    endif()
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
      if(dir MATCHES "/Qt${module}$")
        list(APPEND forbidden "${dir}")
      endif()
    endforeach()
  endforeach()
  string(REPLACE ";" "|" forbidden "${forbidden}")
  add_custom_target(${target}_no_qt_widgets ALL
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_CURRENT_SOURCE_DIR} "-DFORBIDDEN=${forbidden}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoQt.cmake
    COMMENT "Checking that ${target} uses no Qt Gui or Widgets header"
    VERBATIM)
  add_dependencies(${target} ${target}_no_qt_widgets)
endfunction()

# zeph_check_no_qt_links(TARGET [MODULES]): fails when TARGET links a Qt
# target, or with MODULES (a regular expression such as "Gui|Widgets") one of
# those Qt modules. Called once every folder is configured, so that later
# links are seen too.
function(zeph_check_no_qt_links target)
  set(pattern "Qt")
  if(ARGC GREATER 1)
    set(pattern "Qt6?::(${ARGV1})$")
  endif()
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${property})
    foreach(lib IN LISTS libs)
      if(lib MATCHES "${pattern}")
        message(FATAL_ERROR "${target} must not link ${lib}")
      endif()
    endforeach()
  endforeach()
endfunction()

# zeph_folder_library(TARGET LIBS...): the folder's one library, made of every
# source in the folder, with src/ as its include root.
function(zeph_folder_library target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()
