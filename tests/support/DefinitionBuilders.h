#pragma once

#include "definitions/DefField.h"
#include "definitions/DefOption.h"

#include <QString>

namespace vorn::test {

// A field titled by its key.
inline DefField field(const QString &key, DefFieldType type = DefFieldType::Number)
{
    DefField made;
    made.key = key;
    made.title = key;
    made.type = type;
    return made;
}

inline DefField field(const char *key, DefFieldType type = DefFieldType::Number)
{
    return field(QString::fromUtf8(key), type);
}

inline DefOption option(const QString &value, const QString &title)
{
    DefOption made;
    made.value = value;
    made.title = title;
    return made;
}

inline DefOption option(const char *value, const char *title)
{
    return option(QString::fromUtf8(value), QString::fromUtf8(title));
}

} // namespace vorn::test
