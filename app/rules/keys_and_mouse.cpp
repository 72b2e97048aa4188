/*
 * Holds the wording of the keys help as constant tables, one array per group, and hands them out
 * as one list of groups. Nothing here binds a key, so a changed action needs its row changed as
 * well.
 */
#include "app/rules/keys_and_mouse.h"

namespace {

// Several of these inputs depend on the focus or on where the pointer is, so a row names the place
// where it holds.
constexpr KeyAction PAGES[] = {
    {"Left, Right", "previous and next page"},
    {"PageUp, PageDown", "previous and next page, on the viewer screen; in a text panel that has the keyboard focus "
                         "(click into it), they scroll the text"},
    {"Home, End", "first and last page, on the viewer screen"},
    {"mouse wheel over the page", "one page per notch: away from you back, towards you on; over a zoomed page it "
                                  "scrolls, over a text panel it scrolls the text"},
    {"mouse back and forward buttons", "previous and next page, on the viewer screen"},
    {"G, Ctrl+G", "go to a page by its number: Enter goes there, Escape closes the dialog with nothing changed"},
    {"T", "the page overview, a small picture of every page of the episode: the arrow keys move the selection, Enter "
          "or a click opens that page, T or Escape closes it with nothing changed"},
};

// The figures in these rows, such as x1.25, 3x and a tenth, are literal text and not taken from
// constants, so they do not follow a change in the zoom or scroll steps.
constexpr KeyAction ZOOM[] = {
    {"Ctrl+wheel over the page", "zoom in (away from you) or out one step, about the pointer"},
    {"+, = (Ctrl++) / - (Ctrl+-)", "zoom in / out one step (x1.25), between the fitted page and 8 device pixels "
                                   "per file pixel"},
    {"0 (Ctrl+0)", "back to the fitted page"},
    {"1", "one file pixel per device pixel (1:1)"},
    {"W", "the spread's width fills the page box"},
    {"drag with the left button", "moves a zoomed page with the pointer"},
    {"Up, Down", "scroll a zoomed page by a tenth of the box"},
    {"Space, Shift+Space", "a screenful on in reading order (down, then the next column to the right, then the next "
                           "page), or back"},
    {"hold the middle button", "a lens: the page under the pointer at 3x, the wheel changes its magnification"},
    {"pinch, one-finger drag, swipe (touch)", "zoom about the fingers, move a zoomed page, turn the page when not "
                                              "zoomed"},
};

constexpr KeyAction VIEW[] = {
    {"S", "one comic page of a spread at a time, and back to the whole spread"},
    {"F11, double-click on the page", "fullscreen on and off; the top bar and the text panels stay"},
};

// Escape also appears among the page rows, where it closes a dialog or the overview; this row
// covers only the two screens themselves.
constexpr KeyAction WINDOW[] = {
    {"Escape", "in the viewer, back to the menu (still fullscreen if it was); on the menu, leaves fullscreen"},
    {"F1, ?", "this list of keys and mouse actions, on the viewer screen; F1 or Escape closes it"},
};

// The order here is the order callers get. Each span takes its length from its array, so a new row
// is picked up by itself, while a new array needs an entry.
constexpr KeyActionGroup GROUPS[] = {
    {"Pages", PAGES},
    {"Zoom", ZOOM},
    {"View", VIEW},
    {"Window", WINDOW},
};

}  // namespace

// The span and the text it leads to have static storage, so a caller may keep them for the whole
// run.
std::span<const KeyActionGroup> keys_and_mouse() { return GROUPS; }
