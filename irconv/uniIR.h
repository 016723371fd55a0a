#pragma once

// The IR signal converter: turns the raw timings measured by a central (16-bit
// durations in 8 µs ticks, low byte first, alternately mark and space) into the
// 16-bit words of an IR code text.
//   signal: the raw bytes; length: in, their number; out, the number of words written.
//   out: room for the words.
// Returns 0 on success, negative on failure.
extern "C" __attribute__((visibility("default"))) int uniIR(const unsigned char *signal,
                                                            unsigned short *out, int *length);
