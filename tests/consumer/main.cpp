// Converts its one argument from base 10 to base 2 with the installed
// library. A refusal is shown on standard output, in the program's own
// words, from the verdict: the library itself writes nothing anywhere.
#include <cstdio>
#include <numerant/convert.hpp>
#include <numerant/messages.hpp>

#ifdef CONVERT_THROUGH_PLUGIN
numerant::Status plugin_convert(const char* text, numerant::ResultText& result,
                                numerant::Verdict& verdict);
#endif

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  numerant::ResultText result;  // fixed storage for the longest result
  numerant::Verdict verdict;
#ifdef CONVERT_THROUGH_PLUGIN
  const numerant::Status status = plugin_convert(argv[1], result, verdict);
#else
  const numerant::Status status = numerant::convert_number(10, 2, argv[1], result, verdict);
#endif
  if (status != numerant::CONVERTED) {
    std::printf("refused:");
    for (std::size_t i = 0; i < numerant::message_count(verdict); ++i) {
      const std::string_view text = numerant::message_text(verdict, i);
      std::printf(" %.*s", static_cast<int>(text.size()), text.data());
    }
    return 1;
  }
  // The four-argument call, as before verdicts existed, still serves.
  numerant::ResultText again;
  if (numerant::convert_number(10, 2, argv[1], again) != numerant::CONVERTED) return 3;
  std::printf("%s\n", result.c_str());
  return 0;
}
