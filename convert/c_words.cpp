// The C interface's words (include/numerant/convert.h): a verdict's
// messages one by one as the program writes them, on one line as an error
// message shows them, and a refusal's whole sentence around each binding's
// own literals of the number and the character. Every surface takes its
// words from here.
#include <numerant/convert.h>

#include <cstddef>
#include <numerant/messages.hpp>
#include <string_view>

#include "convert/c_verdict.hpp"
#include "convert/line_writer.hpp"

namespace numerant::c_interface {
namespace {

// A message's words, without the line feeds the program writes around them.
std::string_view without_line_feeds(std::string_view message) {
  while (!message.empty() && message.front() == '\n') message.remove_prefix(1);
  while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  return message;
}

// A sentence standing `repeats` times (none: nothing), after a space if
// the line has grown past `start`: "... value. (3 times)".
void add_sentence(LineWriter& out, std::size_t start, std::string_view words, std::size_t repeats) {
  if (repeats == 0) return;
  if (out.length() > start) out.add(" ");
  out.add(words);
  if (repeats == 1) return;
  out.add(" (");
  out.add_count(repeats);
  out.add(" times)");
}

// The messages of a verdict on one line, each sentence that the next ones
// repeat written once with its count. The surplus radix points' messages
// are one sentence, counted at once (a text may hold millions of them).
void add_messages_line(LineWriter& out, const numerant_verdict* verdict) {
  Verdict engine_verdict;
  const bool known = verdict != nullptr && from_c(*verdict, engine_verdict);
  const std::size_t count = known ? message_count(engine_verdict) : 0;
  const std::size_t start = out.length();
  // The sentence being counted, and how many times it stands so far.
  std::string_view sentence;
  std::size_t repeats = 0;
  std::size_t i = 0;
  if (count > 0 && engine_verdict.surplus_radix_points > 0) {
    sentence = without_line_feeds(message_text(engine_verdict, 0));
    repeats = engine_verdict.surplus_radix_points;
    i = repeats;
  }
  for (; i < count; ++i) {
    const std::string_view next = without_line_feeds(message_text(engine_verdict, i));
    if (repeats > 0 && next == sentence) {
      ++repeats;
      continue;
    }
    add_sentence(out, start, sentence, repeats);
    sentence = next;
    repeats = 1;
  }
  add_sentence(out, start, sentence, repeats);
}

// The longest line: the surplus radix points' sentence with the largest
// count, then the longest refusal's own messages.
constexpr std::size_t LONGEST_MESSAGES_LINE =
    message::SURPLUS_RADIX_POINT.size() + sizeof " (18446744073709551615 times) " +
    message::BAD_DIGIT.size() + message::INVALID_DIGITS.size();
static_assert(LONGEST_MESSAGES_LINE < NUMERANT_MESSAGES_LINE_CAPACITY);

std::string_view or_else(const char* text, std::string_view otherwise) {
  return text == nullptr ? otherwise : std::string_view(text);
}

}  // namespace
}  // namespace numerant::c_interface

extern "C" {

size_t numerant_message_count(const numerant_verdict* verdict) {
  numerant::Verdict engine_verdict;
  if (verdict == nullptr || !numerant::c_interface::from_c(*verdict, engine_verdict)) return 0;
  return numerant::message_count(engine_verdict);
}

const char* numerant_message_text(const numerant_verdict* verdict, size_t index) {
  numerant::Verdict engine_verdict;
  if (verdict == nullptr || !numerant::c_interface::from_c(*verdict, engine_verdict)) {
    return nullptr;
  }
  if (index >= numerant::message_count(engine_verdict)) return nullptr;
  // Every message is a string literal, so its view ends at a zero byte.
  return numerant::message_text(engine_verdict, index).data();
}

size_t numerant_messages_line(const numerant_verdict* verdict, char* line, size_t capacity) {
  numerant::c_interface::LineWriter out{line, capacity};
  numerant::c_interface::add_messages_line(out, verdict);
  return out.length();
}

size_t numerant_refusal_sentence(const numerant_verdict* verdict,
                                 const numerant_refusal_names* names, char* sentence,
                                 size_t capacity) {
  using namespace numerant::c_interface;
  const numerant_refusal_names none{};
  const numerant_refusal_names& n = names == nullptr ? none : *names;
  LineWriter out{sentence, capacity};
  out.add("cannot convert ");
  if (n.number == nullptr) {
    out.add("a number");
  } else {
    out.add(n.number);
    if (n.shown < n.length) {
      out.add("... (");
      out.add_count(n.length);
      out.add(" ");
      out.add(or_else(n.unit, "characters"));
      out.add(")");
    }
  }
  out.add(" from base ");
  out.add(or_else(n.input_base, "?"));
  out.add(" to base ");
  out.add(or_else(n.output_base, "?"));
  out.add(": ");
  if (verdict != nullptr && verdict->refusal == NUMERANT_REFUSAL_DIGIT && n.character != nullptr) {
    out.add(n.character);
    out.add(" at index ");
    out.add_count(n.position);
    out.add(": ");
  }
  add_messages_line(out, verdict);
  return out.length();
}

}  // extern "C"
