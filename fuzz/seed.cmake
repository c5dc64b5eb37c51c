# Copies the real tables into a fuzz corpus: MODE "table" strips the 8-byte dump
# header, MODE "describe" puts the version's two bytes and a zero (no announced
# count) before the table, MODE "dump" keeps the files as they are.
file(MAKE_DIRECTORY ${DST})
file(GLOB tables ${SRC}/*.rsmb)
foreach(t ${tables})
  get_filename_component(name ${t} NAME_WE)
  if(MODE STREQUAL "table" OR MODE STREQUAL "describe")
    file(READ ${t} hex HEX)
    string(SUBSTRING "${hex}" 2 4 version)
    string(SUBSTRING "${hex}" 16 -1 hex)
    if(MODE STREQUAL "describe")
      set(hex "${version}00${hex}")
    endif()
    # Writing through a hex round trip keeps every byte, NULs included.
    file(WRITE ${DST}/${name}.hex "${hex}")
    execute_process(COMMAND xxd -r -p ${DST}/${name}.hex ${DST}/${name})
    file(REMOVE ${DST}/${name}.hex)
  else()
    file(COPY ${t} DESTINATION ${DST})
  endif()
endforeach()
