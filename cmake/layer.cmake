# nimra_add_layer(NAME SOURCES...): one layer of the library as a static library.
# The public static library and the shared library are both made of these same
# objects, so each source is compiled once: with the shared library's settings
# (hidden visibility but for USMBIOS_API, no unique symbols, and on Windows the
# reader's classes marked for export).
function(nimra_add_layer name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/nimra>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  if(WIN32)
    target_compile_definitions(${name} PRIVATE USMBIOS_BUILD_DLL)
  else()
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    # Unique symbols would make the shared library impossible to unload, so
    # dlclose would never run its destructor.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  endif()
endfunction()

# nimra_layer_sources(OUT PARTS...): the absolute source files of the given
# layer libraries, for a test build that compiles its own copy with other
# settings (fuzzer coverage, every symbol visible).
function(nimra_layer_sources out)
  set(all)
  foreach(part ${ARGN})
    get_target_property(sources ${part} SOURCES)
    get_target_property(dir ${part} SOURCE_DIR)
    foreach(source ${sources})
      if(IS_ABSOLUTE ${source})
        list(APPEND all ${source})
      else()
        list(APPEND all ${dir}/${source})
      endif()
    endforeach()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
