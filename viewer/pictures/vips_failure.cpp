/*
 * Gathers the reason for a vips failure from two places: the vips error buffer, and the warnings
 * that GLib passes to a handler registered for the object's lifetime.
 */
#include "viewer/pictures/vips_failure.h"

#include <vips/vips.h>

namespace {

// Error buffer texts are several lines ("x: unable to open for read\nunix error: ..."); a log line is one.
QString one_line(const QString& text)
{
    // Skipping empty parts keeps a trailing newline from leaving a separator: "a\nb\n" becomes "a;
    // b".
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral("; ")).trimmed();
}

}  // namespace

VipsFailureCapture::VipsFailureCapture()
{
    vips_error_clear();
    // The handler keeps a pointer to this object, so the destructor has to remove it.
    handler_id_ = g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, &VipsFailureCapture::on_warning, this);
}

VipsFailureCapture::~VipsFailureCapture()
{
    g_log_remove_handler("VIPS", handler_id_);
    vips_error_clear();
}

QString VipsFailureCapture::description(const QString& fallback) const
{
    const QString error = one_line(QString::fromUtf8(vips_error_buffer()));
    if (!error.isEmpty())
        return error;
    std::lock_guard lock(mutex_);
    return warnings_.isEmpty() ? fallback : warnings_.front();
}

void VipsFailureCapture::on_warning(const gchar*, GLogLevelFlags, const gchar* message, gpointer self)
{
    auto* capture = static_cast<VipsFailureCapture*>(self);
    std::lock_guard lock(capture->mutex_);
    // The cap bounds memory when warnings repeat; description() needs only the first.
    if (capture->warnings_.size() < 8)
        capture->warnings_.append(one_line(QString::fromUtf8(message)));
}
