// The two output streams of the process, over POSIX write(2)/writev(2).
//
// Standard error is unbuffered: every call is one message, handed to the
// system in one writev so that it is never interleaved or split by us.
// Standard output is unbuffered when it is a terminal; otherwise bytes are
// collected in blocks of exactly OUTPUT_BLOCK_SIZE bytes, each written as it
// fills, and the rest by flush_output() at the end of the run.
//
// These streams are the program's only global state. Nothing here
// allocates; a part of any length (a 1 MiB argument, say) passes through.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace numerant::console {

constexpr std::size_t OUTPUT_BLOCK_SIZE = 512;

// Writes the parts, in order, as one message on standard error.
void write_error(std::initializer_list<std::string_view> parts);

// Writes the parts, in order, on standard output (as one write on a
// terminal, through the block buffer otherwise).
void write_output(std::initializer_list<std::string_view> parts);

// Writes whatever the block buffer of standard output still holds.
void flush_output();

// Where a stream's messages go instead of its file descriptor: called once
// for every message with all its parts. A program that embeds the engine
// uses it to send the messages elsewhere (a log, a test's capture).
using Sink = void (*)(std::initializer_list<std::string_view> parts, void* context);

// Sends every later message of standard error to `sink`; nullptr restores
// standard error itself.
void set_error_sink(Sink sink, void* context);

// The same for standard output (bypassing its block buffer: flush it first).
void set_output_sink(Sink sink, void* context);

}  // namespace numerant::console
