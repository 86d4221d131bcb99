#pragma once

#include "JSONTestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Files of the calling test folder's data directory. Test targets define VORN_TEST_DATA_DIR, so
// only their sources include this header.
namespace vorn::test {

inline QString fixturePath(const QString &name)
{
    return QStringLiteral(VORN_TEST_DATA_DIR "/") + name;
}

// A fixture's bytes; a file that doesn't open fails the test.
inline QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A JSON fixture, read as a value; a file that doesn't open or read fails the test.
inline JSONValue fixture(const QString &name)
{
    return parsedFile(fixturePath(name));
}

} // namespace vorn::test
