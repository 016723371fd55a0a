#pragma once

#include "irconv/IrConverter.h"

// The IR signal converter's entry point, loaded at run time by the program.
//   signal: the raw signal, 16-bit durations low byte first (a trailing odd byte is ignored).
//   length: in, the number of bytes of signal; out, the number of words written to out.
//   out:    room for at least 754 words.
// Returns 0 on success, -2 when the signal gives no code that fits, -1 when a pointer is
// missing or the length is negative (nothing is written then and length is set to 0).
// An empty signal gives the bare header.
extern "C" IRCONV_EXPORT int uniIR(const unsigned char *signal, unsigned short *out, int *length);
