#pragma once

// Puts the process in a state in which a missing console or a closed pipe cannot hurt it,
// and in which a fatal toolkit failure (no display, say) ends it cleanly with status 1.
void guard_process();
