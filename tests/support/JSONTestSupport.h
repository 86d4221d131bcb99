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

} // namespace vorn::test
