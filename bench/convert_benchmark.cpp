// The cost of one conversion with each arithmetic backend, on typical
// inputs: a short decimal, an 81-character number, a fraction that runs to
// the 71-digit cap, an integer past 2^53.
#include <benchmark/benchmark.h>

#include <string>

#include "arithmetic/hardware/hardware_extended.hpp"
#include "arithmetic/soft/soft_extended.hpp"
#include "convert/conversion.hpp"

namespace numerant {
namespace {

struct Input {
  Base input_base;
  Base output_base;
  const char* text;
};

const Input INPUTS[] = {
    {10, 2, "14.5"},
    {10, 3, "0.123456"},
    {36, 2, "-ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210ZYXWVUTSRQPONMLKJIHGF.EDCBA9876543210ZYXWVU"},
    {10, 10, "12345678901234567890"},
};

template <class Arithmetic>
void convert(benchmark::State& state) {
  const Input& input = INPUTS[state.range(0)];
  ResultText result;
  Verdict verdict;
  for (auto _ : state) {
    const Status status = convert::convert_number_with<Arithmetic>(
        input.input_base, input.output_base, input.text, result, verdict);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(result);
  }
  state.SetLabel(std::to_string(input.input_base) + " " + std::to_string(input.output_base) + " " +
                 input.text);
}

#if NUMERANT_LONG_DOUBLE_IS_X87
BENCHMARK(convert<arithmetic::HardwareExtended>)->DenseRange(0, 3);
#endif
BENCHMARK(convert<arithmetic::SoftExtended>)->DenseRange(0, 3);

}  // namespace
}  // namespace numerant

BENCHMARK_MAIN();
