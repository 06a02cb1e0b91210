# Run by `cmake --install`: with --strip (as CPack installs), removes from each
# of `tervona_programs` (relative to the prefix) the sections that only name the
# compiler, with `tervona_strip`.
if(CMAKE_INSTALL_DO_STRIP)
  foreach(program IN LISTS tervona_programs)
    execute_process(
      COMMAND "${tervona_strip}" --remove-section=.comment --remove-section=.note
              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${program}"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
