/* NUMERANT_API marks the functions the conversion library exports, for C and
 * C++ alike.
 *
 * A static library needs no mark on Windows. A DLL exports what is marked
 * dllexport as it is built, and its users import it: the library's build
 * defines NUMERANT_SHARED and NUMERANT_BUILDING, and a user of the DLL
 * NUMERANT_SHARED alone (CMake's numerant::convert and pkg-config's Cflags
 * do so). Elsewhere the library is built with hidden visibility, and the
 * mark makes these functions, and only these, visible.
 */
#ifndef NUMERANT_API_H
#define NUMERANT_API_H

#if defined(_WIN32) || defined(__CYGWIN__)
#if !defined(NUMERANT_SHARED)
#define NUMERANT_API
#elif defined(NUMERANT_BUILDING)
#define NUMERANT_API __declspec(dllexport)
#else
#define NUMERANT_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define NUMERANT_API __attribute__((visibility("default")))
#else
#define NUMERANT_API
#endif

#endif
