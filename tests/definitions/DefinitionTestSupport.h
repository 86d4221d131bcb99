#pragma once

#include "JSONTestSupport.h"
#include "protocol/JSONValue.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in assertion messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vorn::testing {

using vorn::test::parsed;

inline JSONValue fixture(const QString &name)
{
    QFile file(QStringLiteral(VORN_TEST_DATA_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    auto result = JSONValue::parse(file.readAll());
    EXPECT_TRUE(result.ok()) << name.toStdString();
    return result.ok() ? result.value() : JSONValue();
}

} // namespace vorn::testing
