// Which arithmetic a DOS program computes with, decided once as it starts
// (choose_coprocessor, start.cpp) from what is fitted and how the program
// was built (NUMERANT_DOS_X87); the program then gives the front end the
// writer of numbers in it (programs/dos/):
//   WHEN_FITTED  numerant-8086 and numerant-186: the coprocessor where it is
//                an x87 (coprocessor.hpp) and the environment has no NO87
//                variable, the software arithmetic otherwise
//   REQUIRED     numerant-287: the coprocessor, whatever it is; none fitted,
//                the program says so and stops
//   ANY_CANARY   a planted fault for the tests alone: any coprocessor that
//                answers is trusted, so under DOSBox the digits must go
//                wrong, and the exactness test must see it
#pragma once

namespace numerant::platform::dos {

#define NUMERANT_DOS_X87_WHEN_FITTED 1
#define NUMERANT_DOS_X87_REQUIRED 2
#define NUMERANT_DOS_X87_ANY_CANARY 3
#ifndef NUMERANT_DOS_X87
#define NUMERANT_DOS_X87 NUMERANT_DOS_X87_WHEN_FITTED
#endif

// Whether the program computes on the coprocessor: the probe's answer, as
// the build takes it. numerant-287 without one says so and stops here.
bool choose_coprocessor();

}  // namespace numerant::platform::dos
