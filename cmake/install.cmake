# Install rules and the CMake package: find_package(nimra-hardware-api) gives
# nimra::smbios (static reader library) and nimra::hardware-api (the shared
# library: the DLL with its import library libnimra-hardware-api.dll.a on
# Windows, libnimra-hardware-api.so on Linux) and nimra::describe (the
# description layer, static).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# nimra::smbios is the reader's layers, each a static library of its own.
set_target_properties(nimra_base PROPERTIES EXPORT_NAME smbios-base)
set_target_properties(nimra_platform PROPERTIES EXPORT_NAME smbios-platform)
set_target_properties(nimra_reader PROPERTIES EXPORT_NAME smbios-reader)
set_target_properties(nimra_decoders PROPERTIES EXPORT_NAME smbios-decoders)
set_target_properties(usmbios PROPERTIES EXPORT_NAME smbios)
set_target_properties(nimra_describe PROPERTIES EXPORT_NAME describe)
install(TARGETS usmbios nimra_decoders nimra_reader nimra_platform nimra_base nimra_describe nimra-hardware-api
  EXPORT nimra-hardware-api-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/base/types.h
  ${PROJECT_SOURCE_DIR}/base/errors.h
  ${PROJECT_SOURCE_DIR}/base/export.h
  ${PROJECT_SOURCE_DIR}/base/record_fields.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/base)
install(FILES
  ${PROJECT_SOURCE_DIR}/smbios/smbios.h
  ${PROJECT_SOURCE_DIR}/smbios/types.h
  ${PROJECT_SOURCE_DIR}/smbios/information.h
  ${PROJECT_SOURCE_DIR}/smbios/reader.h
  ${PROJECT_SOURCE_DIR}/smbios/wrapped_types.h
  ${PROJECT_SOURCE_DIR}/smbios/errors.h
  ${PROJECT_SOURCE_DIR}/smbios/dump_recognition.h
  ${PROJECT_SOURCE_DIR}/smbios/export.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/smbios)
install(FILES
  ${PROJECT_SOURCE_DIR}/smbios/describe/describe.h
  ${PROJECT_SOURCE_DIR}/smbios/describe/walk.h
  ${PROJECT_SOURCE_DIR}/smbios/describe/table.h
  ${PROJECT_SOURCE_DIR}/smbios/describe/render.h
  ${PROJECT_SOURCE_DIR}/smbios/describe/reader_table.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/smbios/describe)
install(FILES ${PROJECT_SOURCE_DIR}/hardware_api/hardware_api.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hardware_api)
if(WIN32)
  # The import library for MSVC-style linkers and the module-definition file.
  install(FILES ${NIMRA_MSVC_IMPLIB} ${PROJECT_SOURCE_DIR}/hardware_api/nimra-hardware-api.def
    DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

install(EXPORT nimra-hardware-api-targets NAMESPACE nimra::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/nimra-hardware-api)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/nimra-hardware-api-config.cmake.in
  ${PROJECT_BINARY_DIR}/nimra-hardware-api-config.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/nimra-hardware-api)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/nimra-hardware-api-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/nimra-hardware-api-config.cmake
  ${PROJECT_BINARY_DIR}/nimra-hardware-api-config-version.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/nimra-hardware-api)
