# Packages made with CPack (`cpack` in the build folder):
#   Linux    Debian packages: nimra-smbios (the tool), libnimra-hardware-api1 (the
#            shared library) and libnimra-hardware-api-dev (headers, static
#            libraries, CMake and pkg-config files). Configure with
#            -DCMAKE_INSTALL_PREFIX=/usr for Debian's paths.
#   Windows  none: the Windows zip holds the install trees of both cross builds
#            (x86/ and x64/) with README.txt and LICENSE.txt beside them, so
#            scripts/windows-zip.sh makes it from the two builds.
set(CPACK_PACKAGE_NAME nimra-hardware-api)
set(CPACK_PACKAGE_VENDOR "Nimra")
set(CPACK_PACKAGE_CONTACT "Nimra developers <developers@nimra.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  return()
else()
  set(NIMRA_DEB_runtime libnimra-hardware-api${PROJECT_VERSION_MAJOR})
  set(NIMRA_DEB_tool nimra-smbios)
  set(NIMRA_DEB_dev libnimra-hardware-api-dev)
  # Every package carries the copyright file (the MIT licence, machine-readable)
  # and the changelog in its doc folder.
  # The changelog's date is the last commit's (or SOURCE_DATE_EPOCH's), so the
  # packages of every architecture carry the same file.
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE NIMRA_COMMIT_TIME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_failed)
    if(NOT git_failed AND NIMRA_COMMIT_TIME)
      set(ENV{SOURCE_DATE_EPOCH} ${NIMRA_COMMIT_TIME})
    endif()
  endif()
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
  # The library's own shlibs file (a dependent package needs this version or a
  # later one) and the ldconfig trigger.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/shlibs.in ${PROJECT_BINARY_DIR}/packaging/shlibs @ONLY)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${PROJECT_BINARY_DIR}/packaging/shlibs ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${NIMRA_DEB_tool})
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${NIMRA_DEB_dev})
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${NIMRA_DEB_runtime} (= ${PROJECT_VERSION})")
  # Each package's synopsis is the first line of its description; CPack
  # indents the lines of the long description by one space, as Debian's format
  # wants, so they are written here without indentation.
  # No package summary is set for the Debian packages: CPack would put it
  # before each synopsis.
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "hardware fingerprint library of SMBIOS tables (shared library)
The flat C exports of nimra-hardware-api: a 133-byte hardware fingerprint
in three forms, the processor ID and the library GUID, of this machine or
of an SMBIOS dump file, with status codes, for C and C++ host programs.")
  set(CPACK_COMPONENT_TOOL_DESCRIPTION "decoder of a machine's SMBIOS tables, in dmidecode's layout or JSON
nimra-smbios decodes the SMBIOS tables of this machine, of a dump file or
of a firmware image, in dmidecode's layout or as JSON, and shows the
machine's fingerprint, its identity and machine ID, and what changed
between two tables.")
  set(CPACK_COMPONENT_DEV_DESCRIPTION "SMBIOS reader and hardware fingerprint library (development files)
The headers (under /usr/include/nimra), the static SMBIOS reader,
description, identity and rendering libraries, the link to the shared
library of the flat exports, and the CMake package and pkg-config files
of nimra-hardware-api.")
  # Multi-Arch: same for the library and the -dev package, whose files are
  # either under the multiarch library folder or the same on every
  # architecture. CPack has no field for it: a step after packaging adds it
  # (and drops the ldconfig scripts CPack writes, which the trigger replaces).
  set(NIMRA_DEB_MULTIARCH_SAME ${NIMRA_DEB_runtime} ${NIMRA_DEB_dev})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/finish.cmake.in
    ${PROJECT_BINARY_DIR}/packaging/finish.cmake @ONLY)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/finish.cmake)
endif()
include(CPack)
