// The run in the build's own arithmetic: the numbers converted by
// convert::write_number (write_number.cpp), called directly. (A DOS
// program chooses its own writer: programs/dos/.)
#include "cli/front_end.hpp"
#include "cli/run_with.hpp"
#include "convert/write_number.hpp"

namespace numerant::cli {

int run(int argument_count, const char* const* arguments, Streams& streams) {
  const auto write = [](Base input_base, Base output_base, std::string_view number_text, char* to,
                        std::size_t& length, Verdict& verdict) {
    return convert::write_number(input_base, output_base, number_text, to, length, verdict);
  };
  return run_with(argument_count, arguments, streams, write);
}

}  // namespace numerant::cli
