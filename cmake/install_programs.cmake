# The programs' part of the install (see install.cmake): the commands, the
# manual pages, the documents.

if(WIN32)
  set(NUMERANT_PROGRAM_DESTINATION .)
else()
  set(NUMERANT_PROGRAM_DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS ${NUMERANT_PROGRAM_TARGETS} RUNTIME DESTINATION ${NUMERANT_PROGRAM_DESTINATION}
        COMPONENT programs)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/links)

if(WIN32)
  # On Windows: the programs and the documents, for the ZIP archive. The
  # command a user types, numerant.exe, is a copy of numerant-186.exe
  # (Windows has no symbolic link a user can count on): in the build folder
  # of the program built, in an install of the program installed, so that
  # the archive's copy is stripped as its original is.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/links/numerant.exe
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:numerant-186>
            ${PROJECT_BINARY_DIR}/links/numerant.exe
    DEPENDS numerant-186 VERBATIM)
  add_custom_target(numerant_command ALL DEPENDS ${PROJECT_BINARY_DIR}/links/numerant.exe)
  install(CODE "
    set(numerant_installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(COPY_FILE \"\${numerant_installed}/numerant-186.exe\" \"\${numerant_installed}/numerant.exe\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/numerant.exe\")"
    COMPONENT programs)
  # A short README for the archive's users, with Windows' line ends.
  file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt readme)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  string(REPLACE "@VERSION@" "${PROJECT_VERSION}" readme "${readme}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    string(REPLACE "@ARCHIVE_SUFFIX@" "win64" readme "${readme}")
  else()
    string(REPLACE "@ARCHIVE_SUFFIX@" "win32" readme "${readme}")
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/README.txt "${readme}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt DESTINATION . COMPONENT programs)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT programs)
  return()
endif()

# `numerant`, the command a user types, is numerant-186: the ordinary
# optimised build, which uses the x87 itself where there is one and the
# software arithmetic elsewhere, and links dynamically like the system's
# other tools. A link, so that the two cannot differ.
file(CREATE_LINK numerant-186 ${PROJECT_BINARY_DIR}/links/numerant SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/links/numerant DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT programs)

# The manual page, gzipped as the system keeps them, and one page name for
# each command, linked to it.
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

# The README and the copyright (the licence, in the machine-readable form)
# in every install; the changelog, gzipped, and lintian's override only in
# the Debian package (EXCLUDE_FROM_ALL: a part installed by name, as cpack
# does, has them; a plain install has not).
install(FILES README.md packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/numerant COMPONENT programs)
install(FILES ${NUMERANT_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/numerant
        COMPONENT programs EXCLUDE_FROM_ALL)
install(FILES packaging/numerant.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME numerant
        COMPONENT programs EXCLUDE_FROM_ALL)
