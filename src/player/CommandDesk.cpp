#include "player/CommandDesk.h"

#include "protocol/Clock.h"

#include <algorithm>

namespace vorn {

QString replyText(const CommandReply &reply)
{
    if (reply.isDone())
        return QStringLiteral("done");
    if (reply.isFailed())
        return QStringLiteral("failed");
    return QStringLiteral("no reply");
}

CommandDesk::CommandDesk(Clock &clock)
    : m_clock(clock)
{
}

CommandDesk::~CommandDesk()
{
    close();
}

void CommandDesk::close()
{
    m_closing = true;
    const auto parked = std::exchange(m_waiting, {});
    for (const ParkedReply &reply : parked)
        reply.resume(CommandReply::none());
}

void CommandDesk::setReplyPolicy(ReplyPolicy policy)
{
    if (m_replyPolicy == policy)
        return;
    m_replyPolicy = policy;
    Q_EMIT replyPolicyChanged();
}

QCoro::Task<CommandReply> CommandDesk::receive(CommandEnvelope command, QString via)
{
    // A command delivered more than once (in several decks, or on the stream and in a deck) is
    // handled once. One still parked counts too, so that two receptions never share its key.
    const bool known = isWaiting(command.id)
        || std::any_of(m_commands.cbegin(), m_commands.cend(),
            [&](const ReceivedCommand &record) { return record.command.id == command.id; });
    if (known)
        co_return CommandReply::none();

    m_commands.prepend(ReceivedCommand { command, m_clock.wallNow(), via, QStringLiteral("waiting") });
    const QStringList dropped = dropOldestCommands();
    Q_EMIT commandsChanged();
    // A dropped row is gone from the panel, the only place that answers a parked command: end
    // such a command now with no reply rather than leave its reception waiting for ever.
    for (const QString &id : dropped)
        answer(id, CommandReply::none());

    const QString summary = command.argsSummary();
    Q_EMIT noted(QStringLiteral("Command ") + command.module + QLatin1Char('.') + command.action
        + (summary.isEmpty() ? QString() : QStringLiteral(" (") + summary + QLatin1Char(')'))
        + QStringLiteral(" via ") + via + QLatin1Char('.'));

    CommandReply reply = CommandReply::none();
    switch (m_replyPolicy) {
    case ReplyPolicy::Done:
        Q_EMIT performDue(command);
        reply = CommandReply::done();
        break;
    case ReplyPolicy::Failed:
        reply = CommandReply::failed(QStringLiteral("Vorn Player was set to fail it."));
        break;
    case ReplyPolicy::None:
        break;
    case ReplyPolicy::Ask: {
        const ParkedReply parked;
        m_waiting.insert(command.id, parked);
        Q_EMIT waitingChanged();
        reply = co_await parked;
        // The desk resumes what is still parked as it closes; nothing of it may be touched then.
        if (m_closing)
            co_return reply;
        if (reply.isDone())
            Q_EMIT performDue(command);
        break;
    }
    }
    setReply(command.id, reply);
    co_return reply;
}

void CommandDesk::answer(const QString &id, const CommandReply &reply)
{
    const auto parked = m_waiting.constFind(id);
    if (parked == m_waiting.constEnd())
        return;
    const ParkedReply handle = *parked;
    m_waiting.erase(parked);
    Q_EMIT waitingChanged();
    handle.resume(reply);
}

void CommandDesk::setReply(const QString &id, const CommandReply &reply)
{
    for (ReceivedCommand &record : m_commands) {
        if (record.command.id == id) {
            record.reply = replyText(reply);
            Q_EMIT commandsChanged();
            return;
        }
    }
}

QStringList CommandDesk::dropOldestCommands()
{
    QStringList dropped;
    while (m_commands.size() > maxCommands)
        dropped.append(m_commands.takeLast().command.id);
    return dropped;
}

} // namespace vorn
