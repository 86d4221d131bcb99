#pragma once

#include <QString>
#include <ostream>

// Readable QString values in assertion messages. GoogleTest finds it by argument-dependent
// lookup, so it lives in Qt's namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
