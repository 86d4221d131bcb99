/*
 * Checks that two replies are equal only when they are of the same case and, for failures, carry
 * the same message.
 */
#include "protocol/CommandReply.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(CommandReplyTest, EqualByCaseAndMessage)
{
    EXPECT_EQ(CommandReply::done(), CommandReply::done());
    EXPECT_EQ(CommandReply::none(), CommandReply::none());
    EXPECT_EQ(CommandReply::failed(QStringLiteral("x")), CommandReply::failed(QStringLiteral("x")));
    EXPECT_FALSE(CommandReply::failed(QStringLiteral("x")) == CommandReply::failed(QStringLiteral("y")));
    EXPECT_FALSE(CommandReply::done() == CommandReply::none());
    // A failure with an empty message is still a failure.
    EXPECT_FALSE(CommandReply::failed({}) == CommandReply::done());
}
