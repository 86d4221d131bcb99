#pragma once

#include "player/ParkedReply.h"
#include "player/ReceivedCommand.h"
#include "player/ReplyPolicy.h"
#include "protocol/CommandEnvelope.h"
#include "protocol/CommandReply.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace vorn {

class Clock;

// Where received commands are answered: records each command once (the newest first, at most
// maxCommands), answers it by the reply policy, and parks it under "ask" until the developer
// answers. Lives on the main thread.
class CommandDesk : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxCommands = 100;

    // `clock` stamps the records and must outlive the desk.
    explicit CommandDesk(Clock &clock);
    ~CommandDesk() override;

    const QList<ReceivedCommand> &commands() const { return m_commands; }
    ReplyPolicy replyPolicy() const { return m_replyPolicy; }
    void setReplyPolicy(ReplyPolicy policy);
    bool isWaiting(const QString &id) const { return m_waiting.contains(id); }

    // Records, notes and answers a command by the reply policy. A repeated id gets no reply.
    QCoro::Task<CommandReply> receive(CommandEnvelope command, QString via);
    // Resumes a command parked under "ask"; nothing happens when it is not parked.
    void answer(const QString &id, const CommandReply &reply);
    // Ends every parked reception with no reply, which sends nothing; those receptions touch
    // nothing of the desk any more. For the owner going away.
    void close();

Q_SIGNALS:
    void commandsChanged();
    // A command was parked under "ask", or a parked one was answered.
    void waitingChanged();
    void replyPolicyChanged();
    // The log line of a newly received command.
    void noted(const QString &line);
    // A command was answered done: its local effect is due.
    void performDue(const CommandEnvelope &command);

private:
    void setReply(const QString &id, const CommandReply &reply);
    // Trims the list to its limit; gives the ids of the records it dropped.
    QStringList dropOldestCommands();

    Clock &m_clock;
    QList<ReceivedCommand> m_commands;
    ReplyPolicy m_replyPolicy = ReplyPolicy::Done;
    QHash<QString, ParkedReply> m_waiting;
    bool m_closing = false;
};

} // namespace vorn
