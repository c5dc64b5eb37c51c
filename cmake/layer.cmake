# nimra_add_layer(NAME SOURCES...): one layer of the library as a static library.
# The public static library and the shared library are both made of these same
# objects, so each source is compiled once: with the shared library's settings
# (hidden visibility but for USMBIOS_API, no unique symbols, and on Windows the
# reader's classes marked for export).
# nimra_lean_code(TARGET): every function and object of TARGET's own sources in
# a section of its own, so that a link can drop what nothing reaches. Not in a
# debug build, whose objects the extra sections and their relocations would
# make much larger for nothing.
function(nimra_lean_code target)
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-ffunction-sections;-fdata-sections>")
  endif()
endfunction()

# nimra_lean_link(TARGET): links the executable or shared library TARGET
# without the sections nothing reaches (every link of the tree packs its
# relative relocations where the toolchain can: see the top-level file).
function(nimra_lean_link target)
  if(NOT WIN32 AND NOT APPLE)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
  endif()
endfunction()

function(nimra_add_layer name)
  add_library(${name} STATIC ${ARGN})
  nimra_lean_code(${name})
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
