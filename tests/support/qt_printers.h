/*
 * Prints Qt strings, rectangles, sizes and points as text in GoogleTest messages. GoogleTest finds
 * a PrintTo overload through the namespace of its argument's type, so these stay in the global
 * namespace beside the Qt types and must be included before the comparisons that use them.
 */
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <ostream>

// Readable failure messages for the Qt values that tests compare.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"' << (text.isNull() ? " (null)" : "");
}

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

inline void PrintTo(const QSize& s, std::ostream* os) { *os << "QSize(" << s.width() << " x " << s.height() << ")"; }

inline void PrintTo(const QSizeF& s, std::ostream* os) { *os << "QSizeF(" << s.width() << " x " << s.height() << ")"; }

inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "QPoint(" << p.x() << ", " << p.y() << ")"; }
