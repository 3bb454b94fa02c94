# cmake -DSRC=a -DDST=b -P copy_if_missing.cmake: copy only when b is absent.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
