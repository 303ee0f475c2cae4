// SSE2's 16-byte vectors, where the machine has them and speed counts:
// base 16's digit writer and the checks of a short text use them. Where
// there is none (the other CPUs, WebAssembly, numerant-8086 and the DOS
// programs, built for size), both keep their plain code.
#pragma once

#if defined(__SSE2__) && !defined(__OPTIMIZE_SIZE__)
#include <emmintrin.h>  // IWYU pragma: export
#define NUMERANT_BY_VECTOR 1
#else
#define NUMERANT_BY_VECTOR 0
#endif
