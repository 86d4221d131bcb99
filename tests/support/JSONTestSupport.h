#pragma once

#include "protocol/JSONValue.h"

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

} // namespace vorn::test
