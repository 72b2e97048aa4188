#pragma once

#include <QString>
#include <QStringList>

#include <glib.h>
#include <mutex>

// While alive, starts from an empty vips error buffer and collects the warnings vips logs
// (libpng reports some failures, such as "Not a PNG file", only as warnings).
// On destruction the error buffer is cleared again, so no text leaks into the next call.
class VipsFailureCapture {
public:
    VipsFailureCapture();
    ~VipsFailureCapture();
    VipsFailureCapture(const VipsFailureCapture&) = delete;
    VipsFailureCapture& operator=(const VipsFailureCapture&) = delete;

    // One line: the error buffer's text, else the first warning, else `fallback`.
    QString description(const QString& fallback) const;

private:
    static void on_warning(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self);

    guint handler_id_ = 0;
    mutable std::mutex mutex_;  // vips warns from its worker threads
    QStringList warnings_;
};
