# Packages made with CPack (`cpack` in the build folder):
#   Linux    Debian packages: nimra-smbios (the tool), libnimra-hardware-api1 (the
#            shared library) and libnimra-hardware-api-dev (headers, static
#            libraries, CMake and pkg-config files). Configure with
#            -DCMAKE_INSTALL_PREFIX=/usr for Debian's paths.
#   Windows  one zip: the DLL, both import libraries, the headers, nimra-smbios.exe
#            and a short README.txt.
set(CPACK_PACKAGE_NAME nimra-hardware-api)
set(CPACK_PACKAGE_VENDOR "Nimra")
set(CPACK_PACKAGE_CONTACT "Nimra developers <developers@nimra.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SMBIOS reader and hardware fingerprint library")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION . COMPONENT dev)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME nimra-hardware-api-${PROJECT_VERSION}-win32)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
else()
  set(NIMRA_DEB_runtime libnimra-hardware-api${PROJECT_VERSION_MAJOR})
  set(NIMRA_DEB_tool nimra-smbios)
  set(NIMRA_DEB_dev libnimra-hardware-api-dev)
  # Every package carries the copyright file and the changelog in its doc folder.
  string(TIMESTAMP NIMRA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
    ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
  add_custom_target(nimra-package-changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  foreach(component runtime tool dev)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${NIMRA_DEB_${component}} COMPONENT ${component})
  endforeach()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL runtime tool dev)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${NIMRA_DEB_runtime})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${NIMRA_DEB_tool})
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${NIMRA_DEB_dev})
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${NIMRA_DEB_runtime} (= ${PROJECT_VERSION})")
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "hardware fingerprint library (shared library)
 The flat exports of nimra-hardware-api: a 133-byte hardware fingerprint
 and the processor ID of this machine or of an SMBIOS dump file, for C
 and C++ hosts.")
  set(CPACK_COMPONENT_TOOL_DESCRIPTION "show a machine's SMBIOS tables
 nimra-smbios decodes the SMBIOS tables of this machine, of a dump file or of a
 firmware image in dmidecode's layout or as JSON, and shows the machine's
 fingerprint, identity and what changed between two tables.")
  set(CPACK_COMPONENT_DEV_DESCRIPTION "SMBIOS reader and hardware fingerprint library (development files)
 Headers, the static SMBIOS reader, description and identity libraries, and the
 CMake and pkg-config files for nimra-hardware-api.")
endif()
include(CPack)
