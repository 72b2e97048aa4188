#pragma once

#include <QString>

#include <memory>
#include <optional>

class VirtualDisplay;
struct _XDisplay;

// Asks a window whether its program is answering, the way a window manager does: the toolkit
// answers the _NET_WM_PING message from its event loop, so the round trip is how long the
// program's event loop left the question waiting.
class WindowPing {
public:
    WindowPing(const VirtualDisplay& display, const QString& window);
    ~WindowPing();
    WindowPing(const WindowPing&) = delete;
    WindowPing& operator=(const WindowPing&) = delete;

    // Milliseconds until the answer came, or none within the time limit.
    std::optional<int> round_trip_ms(int timeout_ms);

private:
    struct CloseDisplay {
        void operator()(_XDisplay* display) const;
    };
    std::unique_ptr<_XDisplay, CloseDisplay> x_;
    unsigned long window_;
    long serial_ = 0;
};

// Sends `key` to the window without waiting for it, then asks the window again and again for
// `watch_ms`: the longest that it left a question unanswered, from the key on (5000 for a question
// never answered).
int longest_unanswered_after_key(const VirtualDisplay& display, WindowPing& ping, const QString& window,
                                 const QString& key, int watch_ms);
