// x-tiny-wm: the least window manager that fullscreen and maximizing need on the test display. It
// lets windows map and configure themselves as they ask, and answers _NET_WM_STATE messages by
// filling the screen or giving a window its earlier geometry back, keeping the window's
// _NET_WM_STATE property up to date as the toolkit expects. Prints "ready" once it manages the
// display. `x-tiny-wm maximize WINDOW` asks it to maximize a window, as a title bar's button does.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

struct Atoms {
    Atom state, fullscreen, max_vert, max_horz;
    explicit Atoms(Display* d)
        : state(XInternAtom(d, "_NET_WM_STATE", False)),
          fullscreen(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False)),
          max_vert(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
          max_horz(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False))
    {
    }
};

// An empty set means that the window has its own geometry; with one or more states it fills the
// screen.
struct Managed {
    std::set<Atom> states;
    XWindowAttributes normal{};  // the geometry to give back when the window no longer fills the screen
};

void announce_support(Display* d, Window root, const Atoms& atoms)
{
    const Atom supported[] = {atoms.state, atoms.fullscreen, atoms.max_vert, atoms.max_horz};
    XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 4);
    // A toolkit takes the manager as present only if the root and this window both name this
    // window. It is never mapped, so nothing shows.
    const Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom check_atom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    for (const Window on : {root, check})
        XChangeProperty(d, on, check_atom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(d, check, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>("x-tiny-wm"), 9);
}

void change_state(Display* d, const Atoms& atoms, Managed& managed, const XClientMessageEvent& message)
{
    const Window window = message.window;
    const bool filled_before = !managed.states.empty();
    // Saved only when the window leaves its own geometry. Going from maximized to fullscreen must
    // not save the screen's size as the one to give back.
    if (!filled_before)
        XGetWindowAttributes(d, window, &managed.normal);
    for (const long atom : {message.data.l[1], message.data.l[2]}) {
        if (atom == 0)
            continue;
        const bool has = managed.states.contains(Atom(atom));
        // The first number is the action: 0 removes, 1 adds, 2 toggles. Toggling is decided for
        // each atom by itself, so with only the vertical state set, toggling both leaves only the
        // horizontal one.
        const bool wanted = message.data.l[0] == 1 || (message.data.l[0] == 2 && !has);
        if (wanted)
            managed.states.insert(Atom(atom));
        else
            managed.states.erase(Atom(atom));
    }
    const std::vector<Atom> list(managed.states.begin(), managed.states.end());
    XChangeProperty(d, window, atoms.state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(list.data()),
                    int(list.size()));
    const Screen* screen = DefaultScreenOfDisplay(d);
    // Any state left keeps the screen filled, so a maximized window that leaves fullscreen stays
    // as large. The geometry is given back only if the window was filled before; otherwise it was
    // just read and there is nothing to undo.
    if (!managed.states.empty())
        XMoveResizeWindow(d, window, 0, 0, unsigned(screen->width), unsigned(screen->height));
    else if (filled_before)
        XMoveResizeWindow(d, window, managed.normal.x, managed.normal.y, unsigned(managed.normal.width),
                          unsigned(managed.normal.height));
}

int run_manager(Display* d)
{
    const Window root = DefaultRootWindow(d);
    const Atoms atoms(d);
    // Only one client may redirect the root's children. With a second manager this request fails,
    // and Xlib's default handler ends the program; the XSync below brings that error in before
    // ready is printed.
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    announce_support(d, root, atoms);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    std::map<Window, Managed> managed;
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == MapRequest) {
            // Redirection holds back the window's own request to be mapped, so it appears only if
            // the manager maps it.
            XMapWindow(d, event.xmaprequest.window);
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& asked = event.xconfigurerequest;
            XWindowChanges changes{asked.x, asked.y, asked.width, asked.height, asked.border_width, asked.above, asked.detail};
            XConfigureWindow(d, asked.window, unsigned(asked.value_mask), &changes);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.state) {
            change_state(d, atoms, managed[event.xclient.window], event.xclient);
        } else if (event.type == DestroyNotify) {
            // The server may reuse a window's id, and a new window must not inherit the old one's
            // states.
            managed.erase(event.xdestroywindow.window);
        }
        XFlush(d);
    }
}

int ask_to_maximize(Display* d, Window window)
{
    const Atoms atoms(d);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    event.xclient.data.l[1] = long(atoms.max_vert);
    event.xclient.data.l[2] = long(atoms.max_horz);
    // Goes to the root, where the manager listens; the window to change is named in the event
    // itself.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Makes sure the server has the message before the connection closes; the manager's answer is
    // not awaited.
    XSync(d, False);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool maximize = argc == 3 && std::strcmp(argv[1], "maximize") == 0;
    if (argc != 1 && !maximize) {
        std::fprintf(stderr, "usage: x-tiny-wm [maximize WINDOW]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x-tiny-wm: cannot open display\n");
        return 1;
    }
    // Base 0 takes the id in decimal or in hexadecimal: 20971523 and 0x1400003 are the same
    // window.
    const int status = maximize ? ask_to_maximize(display, Window(std::strtoul(argv[2], nullptr, 0))) : run_manager(display);
    XCloseDisplay(display);
    return status;
}
