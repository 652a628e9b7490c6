# cmake -DBUILD_DIR=… -DDESTDIR=… -DAPP_ID=… -DPACKAGE_NAME=… -P CheckInstall.cmake

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "install_layout: ${text}")
endfunction()

# run_clean(NAME COMMAND...): fails unless COMMAND exits 0 and prints nothing.
function(run_clean name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                  TIMEOUT 30)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    fail("${name} (exit ${rc}):\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  fail("cmake --install failed:\n${out}")
endif()

set(usr ${DESTDIR}/usr)
set(desktop share/applications/${APP_ID}.desktop)
set(icon share/icons/hicolor/scalable/apps/${APP_ID}.svg)
set(metainfo share/metainfo/${APP_ID}.metainfo.xml)
set(expected
    bin/zeph-config ${desktop} ${icon} ${metainfo}
    share/doc/${PACKAGE_NAME}/changelog.Debian.gz share/doc/${PACKAGE_NAME}/copyright
    share/man/man1/zeph-config.1.gz)
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${usr} ${DESTDIR}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed "${installed}")
  string(REPLACE ";" "\n  " expected "${expected}")
  fail("installed\n  ${installed}\nexpected\n  ${expected}")
endif()

# The desktop entry starts the program by name and shows the icon; the
# metainfo launches the entry.
file(STRINGS ${usr}/${desktop} exec REGEX "^Exec=")
file(STRINGS ${usr}/${desktop} icon_key REGEX "^Icon=")
file(READ ${usr}/${metainfo} metainfo_text)
if(NOT exec STREQUAL "Exec=zeph-config" OR NOT icon_key STREQUAL "Icon=${APP_ID}")
  fail("${desktop}: ${exec}, ${icon_key}")
endif()
if(NOT metainfo_text MATCHES "<id>${APP_ID}</id>"
   OR NOT metainfo_text MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
  fail("${metainfo} does not name ${APP_ID} and its desktop entry")
endif()
file(READ ${usr}/${icon} icon_text LIMIT 512)
if(NOT icon_text MATCHES "<svg ")
  fail("${icon} is not an SVG image")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run_clean(desktop-file-validate ${DESKTOP_FILE_VALIDATE} ${usr}/${desktop})
else()
  message(STATUS "desktop-file-validate is not installed: desktop entry not validated")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color ${usr}/${metainfo}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 30)
  if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    fail("appstreamcli validate (exit ${rc}):\n${out}")
  endif()
else()
  message(STATUS "appstreamcli is not installed: metainfo not validated")
endif()

# The installed program loads its libraries and the platform plugin.
execute_process(COMMAND ${usr}/bin/zeph-config --help
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--screenshot <file>")
  fail("zeph-config --help (exit ${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${DESTDIR})
