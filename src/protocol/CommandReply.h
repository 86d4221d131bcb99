#pragma once

#include <QString>

namespace vorn {

// The outcome of handling one command: done, failed with a message for the server or the page,
// or none, when no answer is sent at all.
class CommandReply
{
public:
    enum class Kind { Done, Failed, None };

    static CommandReply done() { return CommandReply(Kind::Done, {}); }
    static CommandReply failed(QString message) { return CommandReply(Kind::Failed, std::move(message)); }
    static CommandReply none() { return CommandReply(Kind::None, {}); }

    Kind kind() const { return m_kind; }
    bool isDone() const { return m_kind == Kind::Done; }
    bool isFailed() const { return m_kind == Kind::Failed; }
    bool isNone() const { return m_kind == Kind::None; }
    // The failure's message; empty for the other cases.
    const QString &message() const { return m_message; }

    friend bool operator==(const CommandReply &, const CommandReply &) = default;

private:
    CommandReply(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message))
    {
    }

    Kind m_kind;
    QString m_message;
};

} // namespace vorn
