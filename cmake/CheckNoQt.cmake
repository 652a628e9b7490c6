# cmake -DDIR=<folder> -P CheckNoQt.cmake
# Fails when any source or header under DIR includes a Qt header.
file(GLOB_RECURSE files "${DIR}/*.h" "${DIR}/*.hpp" "${DIR}/*.cpp")
foreach(f IN LISTS files)
  file(STRINGS "${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|Qt)")
  if(hits)
    message(FATAL_ERROR "Qt header in the standard-library-only layer: ${f}: ${hits}")
  endif()
endforeach()
