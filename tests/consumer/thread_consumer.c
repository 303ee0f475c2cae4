/* A Windows program of someone else's that converts through the DLL on a
 * thread of its own, as Windows starts one (the x87 at 53-bit precision on
 * x86-64 and x86), and on its main thread, which the C runtime started at
 * 64 bits: prints the new thread's x87 control word, then "same" if every
 * number gives the same digits on both, or the first that does not. */
#include <numerant/convert.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

enum { COUNT = 5 };
static const struct {
  int input_base, output_base;
  const char* text;
} NUMBERS[COUNT] = {{36, 10, "ZZZZZZZZZZZZZZZZZZZZ"},
                    {10, 36, "0.3333333333333333333"},
                    {10, 3, "0.1"},
                    {10, 10, "12345678901234567890"},
                    {16, 10, "-7F.C"}};
static char digits[2][COUNT][NUMERANT_RESULT_CAPACITY];
static unsigned short thread_control;

static void convert_all(int row) {
  int i;
  for (i = 0; i < COUNT; ++i) {
    numerant_verdict verdict;
    if (numerant_convert(NUMBERS[i].input_base, NUMBERS[i].output_base, NUMBERS[i].text,
                         strlen(NUMBERS[i].text), digits[row][i], NUMERANT_RESULT_CAPACITY,
                         &verdict) != NUMERANT_CONVERTED) {
      strcpy(digits[row][i], "refused");
    }
  }
}

static DWORD WINAPI on_new_thread(LPVOID unused) {
  (void)unused;
  __asm__ volatile("fnstcw %0" : "=m"(thread_control));
  convert_all(1);
  return 0;
}

int main(void) {
  int i;
  HANDLE thread;
  convert_all(0);
  thread = CreateThread(NULL, 0, on_new_thread, NULL, 0, NULL);
  if (thread == NULL) return 2;
  WaitForSingleObject(thread, INFINITE);
  printf("new thread's x87 control word %04x\n", thread_control);
  for (i = 0; i < COUNT; ++i) {
    if (strcmp(digits[0][i], digits[1][i]) != 0) {
      printf("%s: %s on the main thread, %s on the new one\n", NUMBERS[i].text, digits[0][i],
             digits[1][i]);
      return 1;
    }
  }
  printf("same\n");
  return 0;
}
