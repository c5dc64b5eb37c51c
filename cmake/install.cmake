# Install rules and the CMake package. find_package(nimra-hardware-api) gives
# the same targets add_subdirectory does:
#   nimra::smbios        the reader, static (its layers come along)
#   nimra::describe      the description layer, static
#   nimra::identity      the machine identity over the description layer, static
#   nimra::render        text and JSON of the tool's modes (the dmidecode layout,
#                        the classes view, the identity and difference reports), static
#   nimra::hardware-api  the shared library of the flat exports: nimra-hardware-api.dll
#                        (nimra-hardware-api64.dll on x64) with its import libraries
#                        on Windows, libnimra-hardware-api.so.1
#                        on Linux
# Install components: runtime (the shared library), tool (nimra-smbios, its
# manual page, completion, JSON Schema and Ansible fact) and dev (headers, static and import
# libraries, CMake and pkg-config files, the C API's manual page).
include(CMakePackageConfigHelpers)

set(NIMRA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/nimra-hardware-api)
set(NIMRA_STATIC_PARTS nimra_render nimra_identity_report nimra_difference nimra_fingerprint nimra_identity nimra_describe nimra_decoders nimra_reader nimra_sources nimra_platform nimra_base)

# Each static layer keeps its own archive; the exported names say what they are.
set_target_properties(nimra_base PROPERTIES EXPORT_NAME smbios-base)
set_target_properties(nimra_platform PROPERTIES EXPORT_NAME smbios-platform)
set_target_properties(nimra_reader PROPERTIES EXPORT_NAME smbios-reader)
set_target_properties(nimra_sources PROPERTIES EXPORT_NAME smbios-sources)
set_target_properties(nimra_decoders PROPERTIES EXPORT_NAME smbios-decoders)
set_target_properties(usmbios PROPERTIES EXPORT_NAME smbios)
set_target_properties(nimra_describe PROPERTIES EXPORT_NAME describe)
set_target_properties(nimra_identity PROPERTIES EXPORT_NAME identity)
set_target_properties(nimra_render PROPERTIES EXPORT_NAME render)
set_target_properties(nimra_identity_report PROPERTIES EXPORT_NAME render-identity)
set_target_properties(nimra_difference PROPERTIES EXPORT_NAME identity-difference)
set_target_properties(nimra_fingerprint PROPERTIES EXPORT_NAME identity-fingerprint)
if(NOT WIN32)
  # libnimra-hardware-api.so.1 (SONAME) -> .so.1.0.0, and the .so link to build against.
  set_target_properties(nimra-hardware-api PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

install(TARGETS usmbios ${NIMRA_STATIC_PARTS} nimra-hardware-api
  EXPORT nimra-hardware-api-targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nimra)

# The headers go under include/nimra/ (include/nimra/smbios/smbios.h ...): the
# targets and the pkg-config files put that folder on the include path, so a
# consumer writes #include <smbios/smbios.h>, and no top-level base/ or
# smbios/ folder meets another package's.
# The headers of every layer a public header may include, but for those whose
# opening comment says "Not installed" (internal headers: test seams, the live
# table, the description rows) and those that include one of them.
set(NIMRA_HEADERS)
foreach(layer base platform smbios)
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.h)
  list(APPEND NIMRA_HEADERS ${headers})
endforeach()
set(NIMRA_INTERNAL_HEADERS)
foreach(header ${NIMRA_HEADERS})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} marked REGEX "^//.*Not installed")
  if(marked)
    list(APPEND NIMRA_INTERNAL_HEADERS ${header})
  endif()
endforeach()
set(grown TRUE)
while(grown)
  set(grown FALSE)
  foreach(header ${NIMRA_HEADERS})
    if(NOT header IN_LIST NIMRA_INTERNAL_HEADERS)
      file(STRINGS ${PROJECT_SOURCE_DIR}/${header} includes REGEX "^#include \"")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
        if(included IN_LIST NIMRA_INTERNAL_HEADERS)
          list(APPEND NIMRA_INTERNAL_HEADERS ${header})
          set(grown TRUE)
          break()
        endif()
      endforeach()
    endif()
  endforeach()
endwhile()
foreach(header ${NIMRA_HEADERS})
  if(NOT header IN_LIST NIMRA_INTERNAL_HEADERS)
    get_filename_component(dir ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nimra/${dir} COMPONENT dev)
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/hardware_api/hardware_api.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nimra/hardware_api COMPONENT dev)
if(WIN32)
  # The import library for MSVC-style linkers and the module-definition file.
  install(FILES ${NIMRA_MSVC_IMPLIB} ${NIMRA_DEF_FILE}
    DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
endif()

if(NOT WIN32)
  # The C API's manual page (-dev), compressed as Debian keeps them.
  set(NIMRA_API_MAN_PAGE ${PROJECT_BINARY_DIR}/packaging/nimra-hardware-api.3.gz)
  add_custom_command(OUTPUT ${NIMRA_API_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/hardware_api/nimra-hardware-api.3 > ${NIMRA_API_MAN_PAGE}
    DEPENDS ${PROJECT_SOURCE_DIR}/hardware_api/nimra-hardware-api.3)
  add_custom_target(nimra-hardware-api-man ALL DEPENDS ${NIMRA_API_MAN_PAGE})
  install(FILES ${NIMRA_API_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT dev)
endif()
if(TARGET nimra-smbios)
  # The JSON Schema of the tool's --json documents, named in its manual page.
  install(FILES ${PROJECT_SOURCE_DIR}/tools/nimra-smbios/nimra-smbios.schema.json
    DESTINATION ${CMAKE_INSTALL_DATADIR}/nimra-smbios COMPONENT tool)
  # The Ansible local fact: not active until an administrator copies it into
  # /etc/ansible/facts.d/. A shell script for Unix hosts: not in a Windows tree.
  if(NOT WIN32)
    install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/ansible/nimra_smbios.fact
      DESTINATION ${CMAKE_INSTALL_DATADIR}/nimra-smbios/ansible COMPONENT tool)
  endif()
endif()

install(EXPORT nimra-hardware-api-targets NAMESPACE nimra::
  DESTINATION ${NIMRA_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/nimra-hardware-api-config.cmake.in
  ${PROJECT_BINARY_DIR}/nimra-hardware-api-config.cmake
  INSTALL_DESTINATION ${NIMRA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/nimra-hardware-api-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/nimra-hardware-api-config.cmake
  ${PROJECT_BINARY_DIR}/nimra-hardware-api-config-version.cmake
  DESTINATION ${NIMRA_CMAKE_DIR} COMPONENT dev)

# pkg-config: nimra-smbios (the static reader and description layers) and
# nimra-hardware-api (the flat exports). The prefix is found from the .pc
# file's own place, so an installed tree works wherever it is moved.
file(RELATIVE_PATH NIMRA_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
set(NIMRA_PC_PREFIX "\${pcfiledir}/${NIMRA_PC_TO_PREFIX}")
string(REGEX REPLACE "/$" "" NIMRA_PC_PREFIX "${NIMRA_PC_PREFIX}")
set(NIMRA_PC_STATIC_LIBS "")
foreach(part ${NIMRA_STATIC_PARTS})
  string(APPEND NIMRA_PC_STATIC_LIBS " -l${part}")
endforeach()
set(NIMRA_PC_PRIVATE_LIBS "")
if(WIN32)
  set(NIMRA_PC_PRIVATE_LIBS "-lole32 -loleaut32 -luuid")
endif()
foreach(pc nimra-smbios nimra-hardware-api)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endforeach()
