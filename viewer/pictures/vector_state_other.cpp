#include "viewer/pictures/vector_state.h"

// Only x86 has registers whose upper halves outlive the code that used them.
void clear_upper_vector_state() {}
