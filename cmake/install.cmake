# Installation: the three programs and `numerant`, the manual page, the
# documents, and the conversion library with its CMake package; and the
# Debian package made from the same rules by CPack.

install(TARGETS ${NUMERANT_PROGRAM_TARGETS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# `numerant`, the command a user types: numerant-186, the ordinary
# optimised build, which uses the x87 itself where there is one and the
# software arithmetic elsewhere, and links dynamically like the system's
# other tools.
install(PROGRAMS $<TARGET_FILE:numerant-186> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME numerant)
install(FILES man/numerant.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The library, its public headers (include/numerant/ and the generated
# version.hpp, nothing private), the package that find_package(numerant)
# reads and the pkg-config file.
install(TARGETS numerant_convert EXPORT numerantTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${NUMERANT_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/numerant)
# numerant.pc finds the prefix from its own place, so that it holds wherever
# the tree is installed (a package's /usr as well as the configured prefix).
file(RELATIVE_PATH NUMERANT_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(cmake/numerant.pc.in ${PROJECT_BINARY_DIR}/numerant.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/numerant.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
install(EXPORT numerantTargets NAMESPACE numerant::
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant)
include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/numerantConfig.cmake.in
  ${PROJECT_BINARY_DIR}/numerantConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/numerantConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/numerantConfig.cmake
              ${PROJECT_BINARY_DIR}/numerantConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/numerant)

# cpack -G DEB, in the build folder.
set(CPACK_PACKAGE_NAME numerant)
set(CPACK_PACKAGE_VENDOR "numerant")
set(CPACK_PACKAGE_CONTACT "numerant maintainers <numerant@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number base converter, exact to the x87's last digit")
set(CPACK_PACKAGE_DESCRIPTION
  "numerant converts numbers, with a sign and a fraction, between any two bases from 2 to 36. \
Its digits are those of the x87 80-bit extended-precision arithmetic on every CPU: through the \
floating-point unit on x86, through an exact software emulation elsewhere. The package holds \
numerant, its three builds numerant-8086, numerant-186 and numerant-287, the manual page and the \
conversion library for C++ programs.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
