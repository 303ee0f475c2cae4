/* A .COM program: one segment from offset 100h (after the PSP) holding the
   code, the data and, at the top, the stack. The start code comes first,
   where DOS jumps. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)
STACK_SIZE = 0x2000;
SECTIONS
{
  . = 0x100;
  .text : { *(.text.start) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    __bss_end = .;
  }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.llvm_addrsig) }
  ASSERT(__bss_end <= 0x10000 - STACK_SIZE,
         "the program does not fit one 64 KiB segment with its stack")
  ASSERT(SIZEOF(.init_array) == 0, "a static constructor: no start-up here runs one")
}
