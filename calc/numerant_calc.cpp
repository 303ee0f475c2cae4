// numerant's functions in Calc, an add-in over the engine's C interface:
//
//   =NUMERANT("14.5"; 10; 2)            1110.1
//   =NUMERANT(A1; 16; 10)               A1's text, or its number as its
//                                       shortest exact decimal text
//   =NUMERANT.REFUSAL("12A"; 10; 2)     the engine's sentence for a refusal,
//                                       empty for a number converted
//
// A refused number is an error value in NUMERANT (an
// IllegalArgumentException, which Calc shows as Err:502), so that IFERROR
// and ISERROR work as on Calc's own functions, and its words are
// NUMERANT.REFUSAL's. Every argument is an any: a number cell arrives as
// its double, whatever the UI's locale (a string argument would get the
// locale's text of it, 14,5 under a German UI), and a base's value can be
// judged whole (a long would truncate 10.7 to 10 without a word).
#include <numerant/convert.h>

#include <charconv>
#include <cmath>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/lang/XServiceName.hpp>
#include <com/sun/star/sheet/XAddIn.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <cppuhelper/factory.hxx>
#include <cppuhelper/implbase4.hxx>
#include <cppuhelper/implementationentry.hxx>
#include <cppuhelper/supportsservice.hxx>
#include <cstring>
#include <org/numerant/calc/XNumerant.hpp>
#include <string>

namespace {

using namespace com::sun::star;
using rtl::OString;
using rtl::OUString;

constexpr char IMPLEMENTATION[] = "org.numerant.calc.NumerantImpl";
constexpr char SERVICE[] = "org.numerant.calc.Numerant";
constexpr char ADD_IN[] = "com.sun.star.sheet.AddIn";

// A number argument as the engine's text: a text as its UTF-8 bytes, a
// number as its shortest exact decimal (14.5 is "14.5", 1E+20 is its 21
// digits, never the locale's form or an exponent), an empty cell as the
// empty text (zero, as Calc's own functions take it). False for what is
// neither (a range).
bool number_text(const uno::Any& argument, std::string& text) {
  OUString string;
  double value = 0;
  if (!argument.hasValue()) {
    text.clear();
  } else if (argument >>= string) {
    const OString bytes = OUStringToOString(string, RTL_TEXTENCODING_UTF8);
    text.assign(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
  } else if (argument >>= value) {
    char digits[400];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    text.assign(digits, written.ec == std::errc() ? written.ptr : digits);
  } else {
    return false;
  }
  return true;
}

// A base argument: a whole number is itself; anything else (10.7, a text,
// an empty cell) is 0, which the engine refuses as it refuses every base
// outside 2..36. Nothing is truncated or wrapped.
int engine_base(const uno::Any& argument) {
  double value = 0;
  if (!(argument >>= value) || !std::isfinite(value) || value != std::floor(value)) return 0;
  return value >= NUMERANT_MIN_BASE && value <= NUMERANT_MAX_BASE ? static_cast<int>(value) : 0;
}

// Where the character whose UTF-8 starts at byte `offset` stands, counted
// as Calc's MID and FIND count (UTF-16 units, from 0).
std::size_t text_index(const std::string& text, std::size_t offset) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) index += byte >= 0xF0 ? 2 : 1;
  }
  return index;
}

// The bytes of a text's first `units` UTF-16 units.
std::string text_start(const std::string& text, std::size_t units) {
  std::size_t counted = 0;
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    const auto byte = static_cast<unsigned char>(text[end]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t width = byte >= 0xF0 ? 2 : 1;
    if (counted + width > units) break;
    counted += width;
  }
  return text.substr(0, end);
}

bool is_text(const uno::Any& argument) {
  OUString string;
  return (argument >>= string) || !argument.hasValue();
}

// A text in a Calc formula: in double quotes, each quote doubled.
std::string calc_string(const std::string& text) {
  std::string quoted(1, '"');
  for (const char ch : text) {
    quoted.push_back(ch);
    if (ch == '"') quoted.push_back(ch);
  }
  quoted.push_back('"');
  return quoted;
}

// An argument as a Calc formula writes it: a text quoted, a number as
// itself.
std::string literal(const uno::Any& argument) {
  std::string text;
  if (!number_text(argument, text)) return "a range";
  return is_text(argument) ? calc_string(text) : text;
}

// One conversion: CONVERTED with the digits, or REFUSED with the verdict.
int convert(const uno::Any& number, const uno::Any& input_base, const uno::Any& output_base,
            std::string& text, char* digits, numerant_verdict& verdict) {
  if (!number_text(number, text)) {
    throw lang::IllegalArgumentException("NUMERANT takes one cell, not a range",
                                         uno::Reference<uno::XInterface>(), 0);
  }
  return numerant_convert(engine_base(input_base), engine_base(output_base), text.data(),
                          text.size(), digits, NUMERANT_RESULT_CAPACITY, &verdict);
}

// The function wizard's words, by programmatic name.
struct FunctionWords {
  const char* programmatic;
  const char* display;
  const char* description;
  const char* description_de;
};
constexpr FunctionWords FUNCTIONS[] = {
    {"numerant", "NUMERANT",
     "Converts a number from one base from 2 to 36 to another, sign and fraction included, with "
     "the digits of the x87's 80-bit arithmetic.",
     "Wandelt eine Zahl von einer Basis von 2 bis 36 in eine andere um, Vorzeichen und Bruchteil "
     "eingeschlossen, mit den Ziffern der 80-Bit-Arithmetik des x87."},
    {"numerantRefusal", "NUMERANT.REFUSAL",
     "Why NUMERANT refuses a number, in the engine's words; empty for a number it converts.",
     "Warum NUMERANT eine Zahl ablehnt, in den Worten des Programms; leer, wenn sie umgewandelt "
     "wird."},
};
struct ArgumentWords {
  const char* name;
  const char* description;
  const char* name_de;
  const char* description_de;
};
constexpr ArgumentWords ARGUMENTS[] = {
    {"number",
     "The number: a text in the input base, or a number cell (read in base 10 as its "
     "shortest exact decimal).",
     "Zahl", "Die Zahl: ein Text in der Eingabebasis oder eine Zahl."},
    {"input_base", "The base the number is written in, a whole number from 2 to 36.",
     "Eingabebasis", "Die Basis der Zahl, eine ganze Zahl von 2 bis 36."},
    {"output_base", "The base to write the digits in, a whole number from 2 to 36.", "Ausgabebasis",
     "Die Basis der Ziffern, eine ganze Zahl von 2 bis 36."},
};

const FunctionWords* function_named(const OUString& programmatic) {
  for (const FunctionWords& words : FUNCTIONS) {
    if (programmatic.equalsAscii(words.programmatic)) return &words;
  }
  return nullptr;
}

uno::Sequence<OUString> service_names() {
  uno::Sequence<OUString> names(2);
  names.getArray()[0] = OUString::createFromAscii(ADD_IN);
  names.getArray()[1] = OUString::createFromAscii(SERVICE);
  return names;
}

class Numerant : public cppu::WeakImplHelper4<org::numerant::calc::XNumerant, sheet::XAddIn,
                                              lang::XServiceName, lang::XServiceInfo> {
 public:
  OUString SAL_CALL numerant(const uno::Any& number, const uno::Any& input_base,
                             const uno::Any& output_base) override {
    std::string text;
    char digits[NUMERANT_RESULT_CAPACITY];
    numerant_verdict verdict{};
    if (convert(number, input_base, output_base, text, digits, verdict) != NUMERANT_CONVERTED) {
      throw lang::IllegalArgumentException(
          OUString::createFromAscii(
              sentence(number, input_base, output_base, text, verdict).c_str()),
          uno::Reference<uno::XInterface>(), 0);
    }
    return OUString::createFromAscii(digits);
  }

  OUString SAL_CALL numerantRefusal(const uno::Any& number, const uno::Any& input_base,
                                    const uno::Any& output_base) override {
    std::string text;
    char digits[NUMERANT_RESULT_CAPACITY];
    numerant_verdict verdict{};
    if (convert(number, input_base, output_base, text, digits, verdict) == NUMERANT_CONVERTED) {
      return OUString();
    }
    const std::string words = sentence(number, input_base, output_base, text, verdict);
    return rtl::OStringToOUString(OString(words.data(), static_cast<sal_Int32>(words.size())),
                                  RTL_TEXTENCODING_UTF8);
  }

  // XAddIn: the names and words of the function wizard, English and German.
  OUString SAL_CALL getProgrammaticFuntionName(const OUString& display) override {
    for (const FunctionWords& words : FUNCTIONS) {
      if (display.equalsIgnoreAsciiCaseAscii(words.display)) {
        return OUString::createFromAscii(words.programmatic);
      }
    }
    return OUString();
  }
  OUString SAL_CALL getDisplayFunctionName(const OUString& programmatic) override {
    const FunctionWords* words = function_named(programmatic);
    return words == nullptr ? OUString() : OUString::createFromAscii(words->display);
  }
  OUString SAL_CALL getFunctionDescription(const OUString& programmatic) override {
    const FunctionWords* words = function_named(programmatic);
    if (words == nullptr) return OUString();
    return rtl::OStringToOUString(german() ? words->description_de : words->description,
                                  RTL_TEXTENCODING_UTF8);
  }
  OUString SAL_CALL getDisplayArgumentName(const OUString& programmatic,
                                           sal_Int32 argument) override {
    if (function_named(programmatic) == nullptr || argument < 0 || argument >= 3) return OUString();
    const ArgumentWords& words = ARGUMENTS[argument];
    return rtl::OStringToOUString(german() ? words.name_de : words.name, RTL_TEXTENCODING_UTF8);
  }
  OUString SAL_CALL getArgumentDescription(const OUString& programmatic,
                                           sal_Int32 argument) override {
    if (function_named(programmatic) == nullptr || argument < 0 || argument >= 3) return OUString();
    const ArgumentWords& words = ARGUMENTS[argument];
    return rtl::OStringToOUString(german() ? words.description_de : words.description,
                                  RTL_TEXTENCODING_UTF8);
  }
  OUString SAL_CALL getProgrammaticCategoryName(const OUString&) override { return "Add-In"; }
  OUString SAL_CALL getDisplayCategoryName(const OUString&) override {
    return german() ? OUString("Add-In") : OUString("Add-in");
  }

  // XLocalizable (through XAddIn).
  void SAL_CALL setLocale(const lang::Locale& locale) override { locale_ = locale; }
  lang::Locale SAL_CALL getLocale() override { return locale_; }

  // XServiceName and XServiceInfo.
  OUString SAL_CALL getServiceName() override { return OUString::createFromAscii(SERVICE); }
  OUString SAL_CALL getImplementationName() override {
    return OUString::createFromAscii(IMPLEMENTATION);
  }
  sal_Bool SAL_CALL supportsService(const OUString& name) override {
    return cppu::supportsService(this, name);
  }
  uno::Sequence<OUString> SAL_CALL getSupportedServiceNames() override { return service_names(); }

 private:
  [[nodiscard]] bool german() const { return locale_.Language == "de"; }

  // The engine's sentence, around Calc's literals of the arguments.
  static std::string sentence(const uno::Any& number, const uno::Any& input_base,
                              const uno::Any& output_base, const std::string& text,
                              const numerant_verdict& verdict) {
    // A long text by its first characters, as every binding shows one.
    const std::size_t units = text_index(text, text.size());
    const std::size_t shown = units < NUMERANT_SHOWN_CHARACTERS ? units : NUMERANT_SHOWN_CHARACTERS;
    const std::string shown_literal =
        is_text(number) ? calc_string(text_start(text, shown)) : literal(number);
    const std::string input = literal(input_base);
    const std::string output = literal(output_base);
    std::string character;
    numerant_refusal_names names{};
    names.number = shown_literal.c_str();
    names.length = is_text(number) ? units : 0;
    names.shown = is_text(number) ? shown : 0;
    names.input_base = input.c_str();
    names.output_base = output.c_str();
    if (verdict.refusal == NUMERANT_REFUSAL_DIGIT && verdict.position < text.size()) {
      std::size_t end = verdict.position + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      character = calc_string(text.substr(verdict.position, end - verdict.position));
      names.character = character.c_str();
      names.position = text_index(text, verdict.position);
    }
    char line[1024];
    const std::size_t length = numerant_refusal_sentence(&verdict, &names, line, sizeof line);
    return std::string(line, length < sizeof line ? length : sizeof line - 1);
  }

  lang::Locale locale_;
};

uno::Reference<uno::XInterface> SAL_CALL create(const uno::Reference<uno::XComponentContext>&) {
  return static_cast<cppu::OWeakObject*>(new Numerant);
}
OUString SAL_CALL implementation_name() {
  return OUString::createFromAscii(IMPLEMENTATION);
}
uno::Sequence<OUString> SAL_CALL supported_services() {
  return service_names();
}

const cppu::ImplementationEntry ENTRIES[] = {
    {create, implementation_name, supported_services, cppu::createSingleComponentFactory, nullptr,
     0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

}  // namespace

// The component's one entry: the factory the office asks for.
extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const char* name,
                                                                    void* service_manager,
                                                                    void* registry) {
  return cppu::component_getFactoryHelper(name, service_manager, registry, ENTRIES);
}
