/*
 * Returns unused C runtime heap memory to Windows, ignoring any failure.
 */
#include "app/platform/free_memory.h"

#include <malloc.h>

void give_back_free_memory() { _heapmin(); }
