# Installation, in parts that become the Debian packages:
#   programs:    the four commands, their manual pages, the documents
#                (package numerant)
#   runtime:     with BUILD_SHARED_LIBS, the shared library itself
#                (package libnumerant-convert1, named after its SONAME)
#   development: the conversion library (static, or the shared library's
#                link), its public headers, its CMake package and pkg-config
#                file (package libnumerant-dev)
# The packages' own files (lintian's override, the changelog, the library
# packages' documents) are in their parts but left out of a plain
# `cmake --install`: cpack installs each part by name, and so gets them.
# For a package, configure with -DCMAKE_INSTALL_PREFIX=/usr (the library
# then goes to the multiarch directory, /usr/lib/<triplet>), build, and run
# `cpack -G DEB` in the build folder.
#
# The build tree is exported too: find_package(numerant) with
# numerant_DIR set to a build folder finds the library built there.

set(NUMERANT_MAINTAINER "numerant developers <numerant@example.org>"
    CACHE STRING "The Maintainer of the Debian packages, name <address>")

# The build tree as a CMake package, for find_package(numerant) with
# numerant_DIR (or CMAKE_PREFIX_PATH) set to this folder.
export(TARGETS numerant_convert NAMESPACE numerant::
       FILE ${PROJECT_BINARY_DIR}/numerantTargets.cmake)
include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/numerantConfig.cmake.in
  ${PROJECT_BINARY_DIR}/numerantConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/numerantConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)

if(NOT NUMERANT_INSTALL)
  return()
endif()

# Each Debian package's changelog, gzipped as the system keeps them.
if(NOT WIN32)
  find_program(NUMERANT_GZIP gzip)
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
endif()

if(NUMERANT_PROGRAMS)
  include(${CMAKE_CURRENT_LIST_DIR}/install_programs.cmake)
endif()

# The library, its public headers (include/numerant/ and the generated
# version.hpp, nothing private), the package that find_package(numerant)
# reads and the pkg-config file. A shared library is the runtime part, its
# link (libnumerant-convert.so) the development part.
install(TARGETS numerant_convert EXPORT numerantTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${NUMERANT_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/numerant
        COMPONENT development)
install(EXPORT numerantTargets NAMESPACE numerant::
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/numerantConfig.cmake
              ${PROJECT_BINARY_DIR}/numerantConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant COMPONENT development)

# The library packages' documents (the copyright and the changelog), for
# the Debian packages only.
function(numerant_install_package_documents part package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${NUMERANT_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${part} EXCLUDE_FROM_ALL)
endfunction()
# The shared library's package is named after its SONAME.
set(NUMERANT_RUNTIME_PACKAGE libnumerant-convert${PROJECT_VERSION_MAJOR})
if(NOT WIN32)
  numerant_install_package_documents(development libnumerant-dev)
  if(BUILD_SHARED_LIBS)
    numerant_install_package_documents(runtime ${NUMERANT_RUNTIME_PACKAGE})
  endif()
endif()

# numerant.pc names the prefix the tree is installed to, as an absolute
# path, so that pkg-config sees /usr/include and /usr/lib/<triplet> as the
# system's own and leaves them out. It is written when the tree is
# installed, for the prefix of that install (cmake --install --prefix).
# A static library brings its own needs (the math library) to each link; a
# shared one has them itself.
if(BUILD_SHARED_LIBS)
  set(NUMERANT_PC_CFLAGS " -DNUMERANT_SHARED")
  set(NUMERANT_PC_LIBS "")
  set(NUMERANT_PC_LIBS_PRIVATE "${NUMERANT_PC_MATH}")
else()
  set(NUMERANT_PC_CFLAGS "")
  set(NUMERANT_PC_LIBS "${NUMERANT_PC_MATH}")
  set(NUMERANT_PC_LIBS_PRIVATE "")
endif()
set(prefix "@prefix@")  # kept for the install to fill in
configure_file(cmake/numerant.pc.in ${PROJECT_BINARY_DIR}/numerant.pc.in @ONLY)
unset(prefix)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/numerant.pc.in\" \"${PROJECT_BINARY_DIR}/numerant.pc\" @ONLY)
" COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/numerant.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
