/* Loaded before a program (LD_PRELOAD), as a host's library might be: its
 * constructor leaves the floating-point environment rounding upward, and on
 * x86 with the x87 at 53-bit precision, before the program's main runs. */
#include <fenv.h>

__attribute__((constructor)) static void change_environment(void) {
  fesetround(FE_UPWARD);
#if defined(__x86_64__) || defined(__i386__)
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control = (unsigned short)((control & ~0x0300U) | 0x0200U);
  __asm__ volatile("fldcw %0" ::"m"(control));
#endif
}
