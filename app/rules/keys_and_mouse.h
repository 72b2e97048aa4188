#pragma once

#include <span>
#include <string_view>

// Every key, mouse and touch action of the program in the reader's words, grouped: the keys help
// shows it and the README's table says the same, row for row.
struct KeyAction {
    std::string_view keys;
    std::string_view action;
};

struct KeyActionGroup {
    std::string_view name;
    std::span<const KeyAction> actions;
};

std::span<const KeyActionGroup> keys_and_mouse();
