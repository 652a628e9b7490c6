# zeph_add_privnet_test(NAME name [RIG file | NODES n] [TIMEOUT s] COMMAND cmd args...)
# A ctest test that runs `cmd` on the computer side of scripts/privnet, with
# the virtual node rig of this build answering on the rig side. Labelled
# e2e; skipped (status 77) where the kernel allows no user namespaces.
function(zeph_add_privnet_test)
  cmake_parse_arguments(ARG "" "NAME;RIG;NODES;TIMEOUT" "COMMAND" ${ARGN})
  set(rig_args)
  if(ARG_RIG)
    list(APPEND rig_args --rig ${ARG_RIG})
  elseif(ARG_NODES)
    list(APPEND rig_args --nodes ${ARG_NODES})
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
