# zeph_add_privnet_test(NAME name [RIG file | NODES n] [FIXTURES n] [REAL_ROOT]
#                       [TIMEOUT s] COMMAND cmd args...)
# A ctest test that runs `cmd` on the computer side of scripts/privnet, with
# the virtual node rig of this build answering on the rig side (FIXTURES:
# that many generated RDM fixtures added). Labelled e2e; skipped (status 77)
# where the kernel allows no user namespaces, and with REAL_ROOT (privnet
# --real-root, for a command that runs programs as another user) unless
# ctest runs as real root.
function(zeph_add_privnet_test)
  cmake_parse_arguments(ARG "REAL_ROOT" "NAME;RIG;NODES;FIXTURES;TIMEOUT" "COMMAND" ${ARGN})
  set(rig_args)
  if(ARG_RIG)
    list(APPEND rig_args --rig ${ARG_RIG})
  elseif(ARG_NODES)
    list(APPEND rig_args --nodes ${ARG_NODES})
  endif()
  if(ARG_FIXTURES)
    list(APPEND rig_args --fixtures ${ARG_FIXTURES})
  endif()
  if(ARG_REAL_ROOT)
    list(APPEND rig_args --real-root)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_test(NAME ${ARG_NAME}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/privnet --nodesim $<TARGET_FILE:nodesim> ${rig_args}
            -- ${ARG_COMMAND})
  set_tests_properties(${ARG_NAME} PROPERTIES
    LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT ${ARG_TIMEOUT})
endfunction()
