/*
 * Gives the steady clock's reading as fractional seconds, meaningful only as differences.
 */
#include "intro_player/rules/monotonic_clock.h"

#include <chrono>

double steady_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
