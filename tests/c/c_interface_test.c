/* The C interface from a C program: conversions, refusals with their
 * messages, bases of any width, texts of any bytes read only to their
 * length, result buffers too small, the values read, and the program as a
 * function. Compiled as C99 with every warning on. */
#include <limits.h>
#include <numerant/convert.h>
#include <numerant/run.h>
#include <stdio.h>
#include <string.h>

/* Calls the conversion, reading and run functions with fixed inputs and compares statuses, digits,
   verdict fields, messages and buffer contents with known answers. main runs the test functions
   one after another; they take no arguments and set up their own buffers, so none depends on
   another having run first. What they share is this counter: a failed CHECK adds one and prints to
   standard error, but does not leave the function, so later checks still run. main turns the
   counter into the exit status, 0 only when nothing failed. */
static int failures = 0;

/* The condition is evaluated once, and the message's arguments only after it has failed. A
   conversion can therefore be called inside the condition and the digits or verdict it left be
   printed by the same CHECK. At least a format string must follow the condition. The do/while (0)
   makes the macro one statement, so it can stand in an if without braces. */
#define CHECK(condition, ...)                                         \
  do {                                                                \
    if (!(condition)) {                                               \
      ++failures;                                                     \
      fprintf(stderr, "%s:%d: %s: ", __FILE__, __LINE__, #condition); \
      fprintf(stderr, __VA_ARGS__);                                   \
      fputc('\n', stderr);                                            \
    }                                                                 \
  } while (0)

/* The rows included below are matched to these members by position, so a change in the order here
   needs the same change in the rows. */
struct conversion {
  int input_base, output_base;
  const char* text;
  const char* digits;
};

static void test_conversions(void) {
  /* The cases every binding's tests check (tests/cases/conversions.tsv). */
  static const struct conversion cases[] = {
#include "conversion_cases.inc"
  };
  size_t i;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    char digits[NUMERANT_RESULT_CAPACITY];
    numerant_verdict verdict;
    const int status = numerant_convert(cases[i].input_base, cases[i].output_base, cases[i].text,
                                        strlen(cases[i].text), digits, sizeof digits, &verdict);
    CHECK(status == NUMERANT_CONVERTED, "%s: status %d", cases[i].text, status);
    /* The comparison relies on the terminating zero that a successful conversion writes after the
       digits; the next check shows that result_length does not count that zero. */
    CHECK(strcmp(digits, cases[i].digits) == 0, "%s gives %s", cases[i].text, digits);
    CHECK(verdict.refusal == NUMERANT_REFUSAL_NONE && verdict.result_length == strlen(digits),
          "%s: refusal %d, length %lu", cases[i].text, verdict.refusal,
          (unsigned long)verdict.result_length);
    CHECK(numerant_message_count(&verdict) == 0, "%s has messages", cases[i].text);
  }
}

/* A refused input with the refusal code expected in the verdict. The messages keep their line
   ends, including the newline that some begin with, so a change in spacing fails as well. */
struct refusal {
  int input_base, output_base;
  const char* text;
  int refusal;
  const char* messages; /* all of them, one after the other */
};

/* The wide bases are chosen so that their low 16 bits would be a valid base: 65546 is 65536 + 10
   and 65538 is 65536 + 2. Narrowed first, they would be accepted and the status check would fail. */
static void test_refusals(void) {
  static const struct refusal cases[] = {
      {1, 10, "5", NUMERANT_REFUSAL_INPUT_BASE, "Invalid base supplied for Input Number.\n"},
      /* Bases of any width: none is narrowed to 16 bits. */
      {65546, 2, "5", NUMERANT_REFUSAL_INPUT_BASE, "Invalid base supplied for Input Number.\n"},
      {INT_MIN + 10, 2, "5", NUMERANT_REFUSAL_INPUT_BASE,
       "Invalid base supplied for Input Number.\n"},
      {10, 65538, "5", NUMERANT_REFUSAL_OUTPUT_BASE, "Invalid base supplied for Output Number.\n"},
      {10, INT_MAX, "5", NUMERANT_REFUSAL_OUTPUT_BASE,
       "Invalid base supplied for Output Number.\n"},
      {10, 2, "12A", NUMERANT_REFUSAL_DIGIT,
       "\nDigits in Input number must be between zero and (Input base - 1).\nInvalid digit(s).\n"},
      {10, 2, "1.2.3.4", NUMERANT_REFUSAL_RADIX_POINTS,
       "There are too many radix points in this input value.\n"
       "\nThere are too many radix points in this input value.\n"},
      {10, 2, "111111111111111111111111111111111111111111111111111111111111111111111111111111111.1",
       NUMERANT_REFUSAL_LENGTH,
       "There are too many characters in this input value (at most 81).\n"},
  };
  size_t i;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    /* A known text to start from: if it is still there after the call, the refusal left the result
       buffer alone. */
    char digits[NUMERANT_RESULT_CAPACITY] = "untouched";
    char messages[1000] = "";
    numerant_verdict verdict;
    size_t m;
    const int status = numerant_convert(cases[i].input_base, cases[i].output_base, cases[i].text,
                                        strlen(cases[i].text), digits, sizeof digits, &verdict);
    CHECK(status == NUMERANT_REFUSED, "%s: status %d", cases[i].text, status);
    CHECK(verdict.refusal == cases[i].refusal, "%s: refusal %d", cases[i].text, verdict.refusal);
    CHECK(strcmp(digits, "untouched") == 0, "%s: the result was written", cases[i].text);
    for (m = 0; m < numerant_message_count(&verdict); ++m) {
      strcat(messages, numerant_message_text(&verdict, m));
    }
    /* After the loop m equals the count, so this asks for the first index past the end, which must
       give NULL. */
    CHECK(numerant_message_text(&verdict, m) == NULL, "%s: a message past the count",
          cases[i].text);
    CHECK(strcmp(messages, cases[i].messages) == 0, "%s: messages \"%s\"", cases[i].text, messages);
  }
}

/* The text's bytes are read to its length only, and may be any bytes. */
static void test_texts_of_any_bytes(void) {
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict;
  /* There is no terminating zero here, so the length 3 passed below is the only thing that marks
     the end. */
  const char with_zero[] = {'1', '\0', '1'};
  /* With length 1 only the 5 is read, giving 101; reading on to the Z would be a refusal in base
     10. The verdict pointer may be NULL when the caller needs only the status. */
  CHECK(numerant_convert(10, 2, "5Z", 1, digits, sizeof digits, NULL) == NUMERANT_CONVERTED &&
            strcmp(digits, "101") == 0,
        "the byte past the length was read: %s", digits);
  /* A NULL text is accepted with length 0, and an empty number converts to 0 instead of being
     refused. */
  CHECK(numerant_convert(10, 2, NULL, 0, digits, sizeof digits, NULL) == NUMERANT_CONVERTED &&
            strcmp(digits, "0") == 0,
        "no text gives %s", digits);
  /* The position counts from zero, so the zero byte between the two ones is at 1. */
  CHECK(
      numerant_convert(10, 2, with_zero, 3, digits, sizeof digits, &verdict) == NUMERANT_REFUSED &&
          verdict.refusal == NUMERANT_REFUSAL_DIGIT && verdict.position == 1 &&
          verdict.character == 0,
      "a zero byte inside: refusal %d at %lu", verdict.refusal, (unsigned long)verdict.position);
  /* The offending byte is reported as an unsigned value, 0xE9 or 233, even where plain char is
     signed and the same byte would be negative. */
  CHECK(numerant_convert(10, 2, "1\xE9", 2, digits, sizeof digits, &verdict) == NUMERANT_REFUSED &&
            verdict.character == 0xE9,
        "byte 0xE9: character %u", verdict.character);
}

/* Too small a buffer: reported with the length needed, nothing written. */
static void test_result_capacity(void) {
  char buffer[16];
  numerant_verdict verdict;
  /* The filler shows which bytes a call has touched, both inside the capacity it was given and
     just past it. */
  memset(buffer, '*', sizeof buffer);
  /* 14.5 in base 2 is 1110.1: six characters and a zero byte. */
  CHECK(numerant_convert(10, 2, "14.5", 4, buffer, 6, &verdict) == NUMERANT_REFUSED &&
            verdict.refusal == NUMERANT_REFUSAL_RESULT_CAPACITY && verdict.result_length == 6,
        "refusal %d, length %lu", verdict.refusal, (unsigned long)verdict.result_length);
  CHECK(buffer[0] == '*' && buffer[6] == '*', "a too small buffer was written");
  CHECK(numerant_message_count(&verdict) == 0, "messages for a capacity refusal");
  /* A NULL buffer is allowed with capacity 0 and gets the same refusal as one that is too small. */
  CHECK(numerant_convert(10, 2, "14.5", 4, NULL, 0, &verdict) == NUMERANT_REFUSED &&
            verdict.refusal == NUMERANT_REFUSAL_RESULT_CAPACITY,
        "no buffer: refusal %d", verdict.refusal);
  /* Seven bytes hold the six characters and the zero; the asterisk at index 7 shows that nothing
     was written beyond them. */
  CHECK(numerant_convert(10, 2, "14.5", 4, buffer, 7, &verdict) == NUMERANT_CONVERTED &&
            strcmp(buffer, "1110.1") == 0 && buffer[7] == '*',
        "a buffer just large enough: %s", buffer);
  /* A refusal of the number itself comes first, whatever the buffer. */
  CHECK(numerant_convert(10, 2, "1Z", 2, NULL, 0, &verdict) == NUMERANT_REFUSED &&
            verdict.refusal == NUMERANT_REFUSAL_DIGIT,
        "refusal %d", verdict.refusal);
}

/* The values read: 0.1 is the double nearest to it, in the 80-bit format
 * a significand of 0xCCCCCCCCCCCCD000 below the exponent 2^-4; -12 reads
 * as -12.1 (the sign's nudge), 0x4002 and 0xC199999999999800. */
static void test_values_read(void) {
  /* Named doubles: where doubles are computed with excess precision (32-bit
   * x86), a literal in a comparison would be taken as a long double. */
  const double one_tenth = 0.1;
  const double minus_twelve_and_a_tenth = -12.1;
  numerant_number_value value;
  numerant_verdict verdict;
  CHECK(numerant_read_number(10, "-12.1", 5, &value, &verdict) == NUMERANT_CONVERTED, "refusal %d",
        verdict.refusal);
  /* The exponent is stored with 0x3FFF added, so 0x3FFB means 2^-4, and the significand stands for
     1.6: 1.6 / 16 is 0.1. The sign bit is clear although the number is negative; the integer part
     carries the sign. */
  CHECK(value.fraction_part.value == one_tenth && value.fraction_part.sign_exponent == 0x3FFB &&
            value.fraction_part.significand == 0xCCCCCCCCCCCCD000u,
        "fraction %04x %016llx", value.fraction_part.sign_exponent,
        (unsigned long long)value.fraction_part.significand);
  /* 0xC002 is the sign bit 0x8000 over the exponent 0x4002, which means 2^3; the significand
     stands for 1.5125, and 1.5125 * 8 is 12.1. */
  CHECK(value.integer_part.value == minus_twelve_and_a_tenth &&
            value.integer_part.sign_exponent == 0xC002 &&
            value.integer_part.significand == 0xC199999999999800u,
        "integer %04x %016llx", value.integer_part.sign_exponent,
        (unsigned long long)value.integer_part.significand);
  CHECK(numerant_read_number(40, "1", 1, &value, &verdict) == NUMERANT_REFUSED &&
            verdict.refusal == NUMERANT_REFUSAL_INPUT_BASE,
        "base 40: refusal %d", verdict.refusal);
}

/* A refused number does not end the run: FF gets a question mark on its output line and its
   messages in the error text, 3 is still converted, and the status becomes 2. */
static void test_run(void) {
  const char* const arguments[] = {"numerant", "10", "2", "7", "FF", "3"};
  char output[4096];
  char error[4096];
  size_t output_capacity = 0, error_capacity = 0, output_length = 0, error_length = 0;
  int status;
  const char expected_output[] = "(10) : 7 -> (2) : 111\n(10) : FF -> ?\n(10) : 3 -> (2) : 11\n";
  const char expected_error[] =
      "\nDigits in Input number must be between zero and (Input base - 1).\n"
      "Invalid digit(s).\nError converting number FF\n\n";
  /* The capacities depend on the arguments, so they are asked for with the same count and array
     that the run then gets. */
  numerant_run_capacity(6, arguments, &output_capacity, &error_capacity);
  CHECK(output_capacity <= sizeof output && error_capacity <= sizeof error, "capacities %lu %lu",
        (unsigned long)output_capacity, (unsigned long)error_capacity);
  status = numerant_run(6, arguments, output, output_capacity, &output_length, error,
                        error_capacity, &error_length);
  CHECK(status == 2, "status %d", status);
  /* The lengths are compared first, so memcmp looks only at bytes the run reported as written and
     needs no terminating zero. */
  CHECK(output_length == strlen(expected_output) &&
            memcmp(output, expected_output, output_length) == 0,
        "output \"%.*s\"", (int)output_length, output);
  CHECK(error_length == strlen(expected_error) && memcmp(error, expected_error, error_length) == 0,
        "error \"%.*s\"", (int)error_length, error);

  /* Room for the first line only: the rest is lost as on a full disk. */
  memset(output, '*', sizeof output);
  /* The first line takes 22 bytes, which leaves 8 for the second, of 15. The output is cut in the
     middle of that line at exactly 30 bytes, and the status is 1, not the 2 of a refused number. */
  status =
      numerant_run(6, arguments, output, 30, &output_length, error, sizeof error, &error_length);
  CHECK(status == 1 && output_length == 30 && output[30] == '*', "status %d, length %lu", status,
        (unsigned long)output_length);
  CHECK(strstr(error, "Standard output could not be written") != NULL, "error \"%.*s\"",
        (int)error_length, error);
}

/* The capacities numerant_run_capacity gives hold the worst cases: a
 * message for every radix point of a long text, the longest results. */
static void test_run_capacity_holds_the_worst_cases(void) {
  /* Static storage keeps these large arrays off the stack and starts them as zeros. The memset
     below leaves the last byte of points alone, so it stays the string's terminator; longest is
     not static and has its zero set by hand. */
  static char points[20001];
  static char output[200000];
  static char error[2000000];
  char longest[82];
  const char* arguments[] = {"numerant", "36", "2", points, longest, longest, "1.2.3.X"};
  size_t output_capacity = 0, error_capacity = 0, output_length = 0, error_length = 0;
  int status;
  memset(points, '.', sizeof points - 1);
  memset(longest, 'Z', sizeof longest - 1);
  longest[sizeof longest - 1] = '\0';
  numerant_run_capacity(7, arguments, &output_capacity, &error_capacity);
  CHECK(output_capacity <= sizeof output && error_capacity <= sizeof error, "capacities %lu %lu",
        (unsigned long)output_capacity, (unsigned long)error_capacity);
  status = numerant_run(7, arguments, output, output_capacity, &output_length, error,
                        error_capacity, &error_length);
  CHECK(status == 2, "status %d", status);
  /* One point is allowed, so 20000 of them give 19999 messages of at least 53 bytes. The bound of
     19998 * 53, or 1059894 bytes, shows that the messages were not cut short. */
  CHECK(error_length > 19998 * 53 && error_length <= error_capacity, "error length %lu",
        (unsigned long)error_length);
  /* Standard output never filled: else its failure message would come last. */
  CHECK(error_length > 33 &&
            memcmp(error + error_length - 33, "Error converting number 1.2.3.X\n\n", 33) == 0,
        "standard error ends \"%.60s\"", error + error_length - 60);
}

/* The messages on one line, and a base read as the program reads one. */
static void test_messages_line_and_bases(void) {
  char line[NUMERANT_MESSAGES_LINE_CAPACITY];
  numerant_verdict verdict;
  /* No result buffer is needed: the refusal of the number is decided before the capacity is looked
     at, so the verdict still describes the radix points. */
  numerant_convert(10, 2, "1.2.3.4", 7, NULL, 0, &verdict);
  CHECK(numerant_messages_line(&verdict, line, sizeof line) == strlen(line) &&
            strcmp(line, "There are too many radix points in this input value. (2 times)") == 0,
        "the messages line \"%s\"", line);
  /* Leading space is skipped and reading stops at the first character that is no digit, so 1e1 is
     1 and x is 0. 65546 wraps at 16 bits to 10 here, whereas numerant_convert refuses that value
     as a base. */
  CHECK(numerant_read_base(" 16") == 16 && numerant_read_base("65546") == 10 &&
            numerant_read_base("1e1") == 1 && numerant_read_base("x") == 0,
        "bases read as the program does not read them");
}

int main(void) {
  test_conversions();
  test_messages_line_and_bases();
  test_refusals();
  test_texts_of_any_bytes();
  test_result_capacity();
  test_values_read();
  test_run();
  test_run_capacity_holds_the_worst_cases();
  CHECK(strcmp(numerant_version(), "") != 0, "no version");
  /* Either answer passes, since the arithmetic in use may differ from one build to another. */
  CHECK(strcmp(numerant_arithmetic(), "x87") == 0 || strcmp(numerant_arithmetic(), "software") == 0,
        "an arithmetic that is neither x87 nor software");
  if (failures == 0) puts("the C interface: every check passed");
  return failures == 0 ? 0 : 1;
}
