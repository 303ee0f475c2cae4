# Installation, in two parts that become the two Debian packages:
#   programs:    the four commands, their manual pages, the documents
#                (package numerant)
#   development: the conversion library, its public headers, its CMake
#                package and pkg-config file (package libnumerant-dev)
# For a package, configure with -DCMAKE_INSTALL_PREFIX=/usr (the library
# then goes to the multiarch directory, /usr/lib/<triplet>), build, and run
# `cpack -G DEB` in the build folder.

set(NUMERANT_MAINTAINER "numerant developers <numerant@example.org>"
    CACHE STRING "The Maintainer of the Debian packages, name <address>")

if(WIN32)
  set(NUMERANT_PROGRAM_DESTINATION .)
else()
  set(NUMERANT_PROGRAM_DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS ${NUMERANT_PROGRAM_TARGETS} RUNTIME DESTINATION ${NUMERANT_PROGRAM_DESTINATION}
        COMPONENT programs)
if(WIN32)
  # On Windows: the programs and the documents, for the ZIP archive.
  install(FILES README.md DESTINATION . COMPONENT programs)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT programs)
else()
  # `numerant`, the command a user types, is numerant-186: the ordinary
  # optimised build, which uses the x87 itself where there is one and the
  # software arithmetic elsewhere, and links dynamically like the system's
  # other tools. A link, so that the two cannot differ.
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/links)
  file(CREATE_LINK numerant-186 ${PROJECT_BINARY_DIR}/links/numerant SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/links/numerant DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT programs)

  # The manual page, gzipped as the system keeps them, and one page name for
  # each command, linked to it.
  find_program(NUMERANT_GZIP gzip)
  if(NUMERANT_GZIP)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/numerant.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${NUMERANT_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/man/numerant.1
              > ${PROJECT_BINARY_DIR}/man/numerant.1.gz
      DEPENDS ${PROJECT_SOURCE_DIR}/man/numerant.1 VERBATIM)
    add_custom_target(numerant_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/man/numerant.1.gz)
    set(NUMERANT_INSTALLED_PAGE ${PROJECT_BINARY_DIR}/man/numerant.1.gz)
    set(NUMERANT_MANUAL_SUFFIX .1.gz)
  else()
    set(NUMERANT_INSTALLED_PAGE ${PROJECT_SOURCE_DIR}/man/numerant.1)
    set(NUMERANT_MANUAL_SUFFIX .1)
  endif()
  install(FILES ${NUMERANT_INSTALLED_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  foreach(target ${NUMERANT_PROGRAM_TARGETS})
    file(CREATE_LINK numerant${NUMERANT_MANUAL_SUFFIX}
         ${PROJECT_BINARY_DIR}/links/${target}${NUMERANT_MANUAL_SUFFIX} SYMBOLIC)
    install(FILES ${PROJECT_BINARY_DIR}/links/${target}${NUMERANT_MANUAL_SUFFIX}
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  endforeach()

  # The documents of each package: the README, the copyright (the licence, in
  # the machine-readable form), the changelog, gzipped.
  configure_file(packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
  set(NUMERANT_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
  if(NUMERANT_GZIP)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
      COMMAND ${NUMERANT_GZIP} -9n -c ${PROJECT_BINARY_DIR}/packaging/changelog
              > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
      DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)
    add_custom_target(numerant_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
    set(NUMERANT_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  endif()
  install(FILES README.md packaging/copyright ${NUMERANT_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/numerant COMPONENT programs)
  install(FILES packaging/copyright ${NUMERANT_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libnumerant-dev COMPONENT development)
  install(FILES packaging/numerant.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME numerant
          COMPONENT programs)
endif()

# The library, its public headers (include/numerant/ and the generated
# version.hpp, nothing private), the package that find_package(numerant)
# reads and the pkg-config file.
install(TARGETS numerant_convert EXPORT numerantTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${NUMERANT_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/numerant
        COMPONENT development)
# numerant.pc finds the prefix from its own place, so that it holds wherever
# the tree is installed.
file(RELATIVE_PATH NUMERANT_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(cmake/numerant.pc.in ${PROJECT_BINARY_DIR}/numerant.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/numerant.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
install(EXPORT numerantTargets NAMESPACE numerant::
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant COMPONENT development)
include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/numerantConfig.cmake.in
  ${PROJECT_BINARY_DIR}/numerantConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/numerantConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/numerantConfig.cmake
              ${PROJECT_BINARY_DIR}/numerantConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant COMPONENT development)

# cpack -G DEB, in the build folder: one package a part.
set(CPACK_PACKAGE_NAME numerant)
# Each package's summary is the first line of its own description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_VENDOR "the numerant developers")
set(CPACK_PACKAGE_CONTACT "${NUMERANT_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs development)
if(WIN32)
  # cpack -G ZIP: one archive, numerant-VERSION-win64.zip (or -win32), with
  # the three programs, the README and the licence.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_ARCHIVE_PROGRAMS_FILE_NAME numerant-${PROJECT_VERSION}-win64)
  else()
    set(CPACK_ARCHIVE_PROGRAMS_FILE_NAME numerant-${PROJECT_VERSION}-win32)
  endif()
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NUMERANT_MAINTAINER}")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME numerant)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
"convert numbers between any two bases from 2 to 36
numerant converts numbers from one base to another, for any two bases from
2 to 36, with a leading sign and a fraction after the radix point carried
through: numerant 10 2 14.5 prints 1110.1.
.
Its digits are those of the 80-bit extended-precision arithmetic of the x87
floating-point unit, the same on every CPU: through the unit itself on x86,
through an exact software emulation of it elsewhere. The package holds the
command numerant and its three builds numerant-8086, numerant-186 and
numerant-287, which give the same bytes, with their manual pages.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libnumerant-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
"number base conversion library for C++ (development files)
The conversion library of numerant for C++20 programs: one call converts a
number text from any base from 2 to 36 to any other, sign and fraction
included, with the digits of the x87's 80-bit arithmetic on every CPU. It
returns why a number was refused as a value, writes to no stream, keeps no
state and allocates nothing.
.
This package holds the public headers, the static library, the CMake
package (find_package(numerant)) and the pkg-config file.")
include(CPack)
