#include "cli/front_end.hpp"

#include "platform/posix/console.hpp"

namespace numerant {
namespace {

// A base in decimal; "-32768" is the longest. Not copyable: the view
// points into the object's own digits.
class DecimalText {
 public:
  DecimalText(const DecimalText&) = delete;
  DecimalText& operator=(const DecimalText&) = delete;
  explicit DecimalText(Base value) {
    int magnitude = value < 0 ? -static_cast<int>(value) : value;
    char* p = digits_ + sizeof digits_;
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    text_ = std::string_view(p, static_cast<std::size_t>(digits_ + sizeof digits_ - p));
  }
  [[nodiscard]] std::string_view view() const { return text_; }

 private:
  char digits_[8];
  std::string_view text_;
};

// The fixed parts of a run's report lines, "(10) : " and " -> (2) : ",
// formatted once for the run rather than once a line.
class ReportLines {
 public:
  ReportLines(Base input_base, Base output_base) {
    const DecimalText input(input_base);
    const DecimalText output(output_base);
    prefix_.assign("(");
    prefix_.append(input.view());
    prefix_.append(") : ");
    middle_.assign(" -> (");
    middle_.append(output.view());
    middle_.append(") : ");
  }

  void converted(std::string_view number_text, std::string_view result) const {
    console::write_output({prefix_.view(), number_text, middle_.view(), result, "\n"});
  }

  void unconverted(std::string_view number_text) const {
    console::write_output({prefix_.view(), number_text, " -> ?\n"});
  }

 private:
  FixedText<16> prefix_;  // "(-32768) : " at the longest
  FixedText<16> middle_;
};

bool is_white_space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace

Base read_base(const char* text) {
  while (is_white_space(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  // Unsigned arithmetic wraps, and the low 16 bits of the wrapped value are
  // those of the true one, however many digits there are.
  std::uint16_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = static_cast<std::uint16_t>(value * 10U + static_cast<unsigned>(*text - '0'));
  }
  if (negative) value = static_cast<std::uint16_t>(0U - value);
  return static_cast<Base>(value);
}

std::string_view program_name(std::string_view program_path) {
  const std::size_t separator = program_path.find_last_of("/\\");
  if (separator != std::string_view::npos) program_path.remove_prefix(separator + 1);
  return program_path;
}

void print_help(std::string_view program_path) {
  const std::string_view name = program_name(program_path);
  console::write_output({"numerant ", VERSION, "\n",
                         "Converts numbers, sign and fraction included, between any two bases "
                         "from 2 to 36.\n\n"});
  console::write_output({"Usage : ", name,
                         " [Input base] [Output Base] [[Number 1]...]\n"
                         "        Input Base and Output Base must be supplied in Base 10\n\n"
                         "        Eg. To convert 14.5 and 2.25 from base 10 to base 2 type:\n\n"
                         "            ",
                         name, " 10 2 14.5 2.25\n"});
}

void report_converted(Base input_base, Base output_base, std::string_view number_text,
                      std::string_view result) {
  ReportLines(input_base, output_base).converted(number_text, result);
}

void report_unconverted(Base input_base, std::string_view number_text) {
  ReportLines(input_base, input_base).unconverted(number_text);
}

int run(int argument_count, const char* const* arguments) {
  if (argument_count <= 3) {
    print_help(argument_count > 0 && arguments[0] != nullptr ? arguments[0] : "");
    return 0;
  }
  const Base input_base = read_base(arguments[1]);
  const Base output_base = read_base(arguments[2]);
  const ReportLines report(input_base, output_base);
  unsigned converted_count = 0;
  ResultText result;
  for (int i = 3; i < argument_count; ++i) {
    const std::string_view number_text = arguments[i];
    if (convert_number(input_base, output_base, number_text, result) == CONVERTED) {
      report.converted(number_text, result.view());
      ++converted_count;
    } else {
      report.unconverted(number_text);
      console::write_error({ERROR_LINE, number_text, "\n\n"});
    }
  }
  // The system keeps the low 8 bits of an exit status; say so explicitly.
  return static_cast<int>(converted_count & 0xFFU);
}

}  // namespace numerant
