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

# zeph_check_layer_includes(TARGET CHECK [USES FOLDERS...] [FORBIDDEN DIRS...]): runs
# CheckLayerIncludes.cmake on the folder's sources before TARGET is built (on
# every build), as the custom target TARGET_CHECK.
function(zeph_check_layer_includes target check)
  cmake_parse_arguments(ARG "" "" "USES;FORBIDDEN" ${ARGN})
  string(REPLACE ";" "|" uses "${ARG_USES}")
  string(REPLACE ";" "|" forbidden "${ARG_FORBIDDEN}")
  add_custom_target(${target}_${check} ALL
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_CURRENT_SOURCE_DIR} -DROOT=${PROJECT_SOURCE_DIR}/src
            "-DUSES=${uses}" "-DFORBIDDEN=${forbidden}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_dependencies(${target} ${target}_${check})
endfunction()

# zeph_forbid_qt(TARGET [USES FOLDERS...]): keeps a standard-library-only
# target free of Qt and of the folders above it: the build fails when any of
# its sources includes a Qt header or a header of a src/ folder other than its
# own and USES, and zeph_check_no_qt_links fails the configure step when it
# links a Qt target.
function(zeph_forbid_qt target)
  zeph_check_layer_includes(${target} no_qt ${ARGN})
endfunction()

# zeph_forbid_qt_modules(TARGET MODULE... [USES FOLDERS...]): keeps a Qt
# layer free of the Qt modules named (Gui, Widgets, Network...) and of the
# folders above it: the build fails when any of its sources includes a header
# of those modules or of a src/ folder other than its own and USES. Pair it
# with zeph_check_no_qt_links(target "Module|...") for the links.
function(zeph_forbid_qt_modules target)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  set(forbidden "")
  foreach(module IN LISTS ARG_UNPARSED_ARGUMENTS)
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
  string(TOLOWER "no_qt_${ARG_UNPARSED_ARGUMENTS}" check)
  string(REPLACE ";" "_" check "${check}")
  zeph_check_layer_includes(${target} ${check} USES ${ARG_USES} FORBIDDEN ${forbidden})
endfunction()

# zeph_forbid_qt_widgets(TARGET [USES FOLDERS...]): a Qt Core and Network
# layer, free of Qt Gui and Qt Widgets; zeph_check_no_qt_links(target
# "Gui|Widgets") checks its links.
function(zeph_forbid_qt_widgets target)
  zeph_forbid_qt_modules(${target} Gui Widgets ${ARGN})
endfunction()

# zeph_check_no_qt_links(TARGET [MODULES]): fails when TARGET's link closure
# (what it links, what those link, and so on, through imported targets too)
# holds a Qt target or library, or with MODULES (a regular expression such as
# "Gui|Widgets") one of those Qt modules or their private parts. A generator
# expression counts with every target it names, whatever its condition, except
# inside $<INSTALL_INTERFACE:...>, which the build never links. Called once
# every folder is configured, so that later links are seen too, from the top
# directory, which sees the found packages' targets as they are made GLOBAL.
function(zeph_check_no_qt_links target)
  set(modules "[A-Za-z0-9]+")
  if(ARGC GREATER 1)
    set(modules "${ARGV1}")
  endif()
  set(qt_target "^Qt6?::(${modules})(Private)?$")
  set(qt_library "(^-l|^|/)(lib)?Qt6(${modules})(Private)?([.]|$)")
  set(queue ${target})
  set(paths ${target})  # the link path to each queued target, " -> " between names
  set(seen ${target})
  while(queue)
    list(POP_FRONT queue current)
    list(POP_FRONT paths path)
    set(libs "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${current} ${property})
      if(value)
        list(APPEND libs ${value})
      endif()
    endforeach()
    foreach(lib IN LISTS libs)
      # "::@(directory)" marks a link made from another directory.
      if(lib MATCHES "^::@")
        continue()
      endif()
      if(lib MATCHES "${qt_library}")
        message(FATAL_ERROR "${target} must not link ${lib} (${path} -> ${lib})")
      endif()
      string(REGEX REPLACE "\\$<INSTALL_INTERFACE:[^>]*>" "" lib "${lib}")
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${lib}")
      foreach(name IN LISTS names)
        if(name MATCHES "${qt_target}")
          message(FATAL_ERROR "${target} must not link ${name} (${path} -> ${name})")
        endif()
        # A name with "::" is always a target (unless it is only linked if it
        # exists); one not seen here is an imported target local to some
        # directory, whose links are hidden.
        string(FIND "${lib}" "$<TARGET_NAME_IF_EXISTS:${name}>" optional)
        if(name MATCHES "::" AND NOT TARGET ${name} AND optional EQUAL -1)
          message(FATAL_ERROR "${target} links ${name} (${path} -> ${name}), which is not "
                              "visible from the top directory: import it GLOBAL")
        endif()
        if(TARGET ${name} AND NOT name IN_LIST seen)
          list(APPEND seen ${name})
          list(APPEND queue ${name})
          list(APPEND paths "${path} -> ${name}")
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()

# zeph_folder_library(TARGET LIBS...): the folder's one library, made of every
# source in the folder, with src/ as its include root.
function(zeph_folder_library target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()
