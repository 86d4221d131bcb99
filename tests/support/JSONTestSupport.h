#pragma once

#include "protocol/JSONValue.h"

#include <QFile>
#include <gtest/gtest.h>

namespace vorn::test {

// A JSON literal of a test, read as a value; a literal that doesn't read fails the test.
inline JSONValue parsed(const char *text)
{
    auto result = JSONValue::parse(QByteArrayView(text));
    EXPECT_TRUE(result.ok()) << text;
    return result.ok() ? result.value() : JSONValue();
}

// A JSON text value from a UTF-8 literal.
inline JSONValue text(const char *utf8)
{
    return JSONValue(QString::fromUtf8(utf8));
}

// A JSON file of the tests, read as a value; a file that doesn't open or read fails the test.
inline JSONValue parsedFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    auto result = JSONValue::parse(file.readAll());
    EXPECT_TRUE(result.ok()) << path.toStdString();
    return result.ok() ? result.value() : JSONValue();
}

} // namespace vorn::test
