# cpack in the build folder: `cpack -G DEB`, one Debian package a part of
# the install (see install.cmake); on Windows `cpack -G ZIP`, one archive of
# the programs.

set(CPACK_PACKAGE_NAME numerant)
# Each package's summary is the first line of its own description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_VENDOR "the numerant developers")
set(CPACK_PACKAGE_CONTACT "${NUMERANT_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# The source archive (cpack --config CPackSourceConfig.cmake): the tree
# without git's own folder, this build folder, and whatever .gitignore names
# (build folders, installed npm packages, caches).
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME numerant-${PROJECT_VERSION})
# A text as a regular expression that matches it: each special character in
# brackets (no backslash, which CPack's own configuration file would read).
function(numerant_regex_quote text output)
  foreach(special . + "(" ")" $ | ^)
    string(REPLACE "${special}" "[${special}]" text "${text}")
  endforeach()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()
numerant_regex_quote("${PROJECT_SOURCE_DIR}/" NUMERANT_SOURCE_PATTERN)
numerant_regex_quote("${PROJECT_BINARY_DIR}/" NUMERANT_BINARY_PATTERN)
set(CPACK_SOURCE_IGNORE_FILES "^${NUMERANT_SOURCE_PATTERN}[.]git(/|$)" "^${NUMERANT_BINARY_PATTERN}")
# Each line of .gitignore as a regular expression: * and ? within one
# folder, a pattern with a slash before its end anchored at the top, one
# ending in a slash a folder.
file(STRINGS ${PROJECT_SOURCE_DIR}/.gitignore NUMERANT_GIT_IGNORES REGEX "^[^#]")
foreach(glob IN LISTS NUMERANT_GIT_IGNORES)
  string(STRIP "${glob}" glob)
  string(REGEX MATCH "^/|./." anchored "${glob}")
  string(REGEX REPLACE "^/" "" glob "${glob}")
  numerant_regex_quote("${glob}" pattern)
  string(REPLACE "*" "[^/]*" pattern "${pattern}")
  string(REPLACE "?" "[^/]" pattern "${pattern}")
  if(NOT pattern MATCHES "/$")
    string(APPEND pattern "(/|$)")
  endif()
  if(anchored)
    list(APPEND CPACK_SOURCE_IGNORE_FILES "^${NUMERANT_SOURCE_PATTERN}${pattern}")
  else()
    list(APPEND CPACK_SOURCE_IGNORE_FILES "/${pattern}")
  endif()
endforeach()

if(WIN32)
  # numerant-VERSION-win64.zip (or -win32), its files in a folder of the
  # same name: the four programs, a short README for their users and the
  # licence.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};numerant;programs;/")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME numerant-${PROJECT_VERSION}-win64)
  else()
    set(CPACK_PACKAGE_FILE_NAME numerant-${PROJECT_VERSION}-win32)
  endif()
  include(CPack)
  return()
endif()

# Debian: the files go to the prefix itself (DESTDIR), so that numerant.pc,
# written as it is installed, names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NUMERANT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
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

set(NUMERANT_LIBRARY_DESCRIPTION
"The conversion library of numerant for C and C++20 programs: one call
converts a number text from any base from 2 to 36 to any other, sign and
fraction included, with the digits of the x87's 80-bit arithmetic on every
CPU. It returns why a number was refused as a value, writes to no stream,
keeps no state and allocates nothing.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libnumerant-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
if(BUILD_SHARED_LIBS)
  # The shared library in a package of its own, named after its SONAME,
  # with its shlibs file and the trigger that runs ldconfig; the
  # development package holds the link to it and depends on it, version
  # for version.
  set(CPACK_COMPONENTS_ALL programs runtime development)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${NUMERANT_RUNTIME_PACKAGE})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  # ldconfig runs from the trigger. cpack also writes maintainer scripts
  # that call it, which Debian no longer wants: they are taken out of the
  # built package again (packaging/drop_ldconfig_scripts.cmake).
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/runtime/triggers "activate-noawait ldconfig\n")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/runtime/triggers)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/drop_ldconfig_scripts.cmake)
  set(CPACK_NUMERANT_RUNTIME_PACKAGE ${NUMERANT_RUNTIME_PACKAGE})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"number base conversion library for C and C++ (shared library)
${NUMERANT_LIBRARY_DESCRIPTION}
.
This package holds the shared library.")
  set(NUMERANT_DEVELOPMENT_HOLDS "the link to the shared library")
else()
  set(CPACK_COMPONENTS_ALL programs development)
  set(NUMERANT_DEVELOPMENT_HOLDS "the static library")
endif()
if(NUMERANT_SQL)
  # The PostgreSQL extension, for the server whose pg_config the build
  # found: postgresql-MAJOR-numerant, as Debian names extensions.
  list(APPEND CPACK_COMPONENTS_ALL postgresql sqlite)
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_NAME postgresql-${NUMERANT_PG_MAJOR}-numerant)
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_SECTION database)
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_DEPENDS postgresql-${NUMERANT_PG_MAJOR})
  set(CPACK_COMPONENT_POSTGRESQL_DESCRIPTION
"number base conversion for PostgreSQL ${NUMERANT_PG_MAJOR}
The PostgreSQL extension of numerant (CREATE EXTENSION numerant): the
functions numerant_convert(number, input_base, output_base) and
numerant_try_convert convert a number text from any base from 2 to 36 to
any other, sign and fraction included, with the digits of the x87's 80-bit
arithmetic: numerant_convert('14.5', 10, 2) is 1110.1. A refused number is
an error with the program's words for it, or NULL from the try form. Both
are immutable, strict and parallel safe.")
  # The MariaDB module, as Debian names the server's plugins, where the
  # server Debian ships finds it.
  if(NUMERANT_MARIADB_INCLUDE)
    list(APPEND CPACK_COMPONENTS_ALL mariadb)
    set(CPACK_DEBIAN_MARIADB_PACKAGE_NAME mariadb-plugin-numerant)
    set(CPACK_DEBIAN_MARIADB_PACKAGE_SECTION database)
    set(CPACK_DEBIAN_MARIADB_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_MARIADB_PACKAGE_DEPENDS "mariadb-server")
    set(CPACK_COMPONENT_MARIADB_DESCRIPTION
"number base conversion for MariaDB
The MariaDB functions of numerant, beside CONV: numerant_convert(number,
input_base, output_base) and numerant_try_convert convert a number text
from any base from 2 to 36 to any other, sign and fraction included, with
the digits of the x87's 80-bit arithmetic: numerant_convert('14.5', 10, 2)
is 1110.1. A refused number is an error with the program's words for it,
or NULL with them as a note from the try form. A package cannot run SQL:
create the functions once with
/usr/share/mariadb-plugin-numerant/numerant_mariadb.sql.")
  endif()
  # The SQLite module, as Debian names SQLite's loadable modules.
  set(CPACK_DEBIAN_SQLITE_PACKAGE_NAME libsqlite3-mod-numerant)
  set(CPACK_DEBIAN_SQLITE_PACKAGE_SECTION database)
  set(CPACK_DEBIAN_SQLITE_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_SQLITE_PACKAGE_ENHANCES "libsqlite3-0, sqlite3")
  set(CPACK_COMPONENT_SQLITE_DESCRIPTION
"number base conversion for SQLite
The SQLite loadable module of numerant (.load
/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/numerant/sqlite/numerant): the
functions numerant_convert(number, input_base, output_base) and
numerant_try_convert convert a number text from any base from 2 to 36 to
any other, sign and fraction included, with the digits of the x87's 80-bit
arithmetic: numerant_convert('14.5', 10, 2) is 1110.1. A refused number is
an error with the program's words for it, or NULL from the try form. Both
are deterministic and innocuous.")
endif()
if(NUMERANT_CALC)
  # The Calc add-in, unpacked where the office finds the extensions shared
  # by every user: a fresh profile has NUMERANT, with no unopkg.
  list(APPEND CPACK_COMPONENTS_ALL calc)
  set(CPACK_DEBIAN_CALC_PACKAGE_NAME libreoffice-numerant)
  set(CPACK_DEBIAN_CALC_PACKAGE_SECTION editors)
  set(CPACK_DEBIAN_CALC_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_CALC_PACKAGE_DEPENDS "libreoffice-calc | libreoffice-calc-nogui")
  set(CPACK_COMPONENT_CALC_DESCRIPTION
"number base conversion for LibreOffice Calc
The Calc add-in of numerant: =NUMERANT(number; input_base; output_base)
converts a number from any base from 2 to 36 to any other, sign and
fraction included, with the digits of the x87's 80-bit arithmetic:
=NUMERANT(\"14.5\"; 10; 2) is 1110.1. A refused number is an error value,
so that IFERROR works, and =NUMERANT.REFUSAL(...) gives the program's words
for it. A number cell is read as its exact decimal, whatever the locale.")
endif()
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
"number base conversion library for C and C++ (development files)
${NUMERANT_LIBRARY_DESCRIPTION}
.
This package holds the public headers, ${NUMERANT_DEVELOPMENT_HOLDS}, the
CMake package (find_package(numerant)) and the pkg-config file.")
include(CPack)
