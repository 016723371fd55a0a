#include "irconv/uniIR.h"

int uniIR(const unsigned char *, unsigned short *, int *length)
{
    *length = 0;
    return -1;
}
