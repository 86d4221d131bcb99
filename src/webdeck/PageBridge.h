#pragma once

#include "player/OneShot.h"
#include "player/ScreenPage.h"
#include "protocol/CancellationToken.h"
#include "protocol/CommandEnvelope.h"
#include "protocol/CommandReply.h"
#include "webdeck/PageMessage.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

namespace vorn {

class DeckWebView;
class PlayerModel;

// The player's side of the page bridge, and the one object the page reaches through the web
// channel: it reads what the page posts (deck reports, command requests, answers to the player's
// own requests), runs the page's commands and answers them through the page's reply callback,
// takes the page picture for "live.look", and posts actions as the screen from inside the page.
// Nothing the page says counts unless the page shows the server's own origin.
class PageBridge : public ScreenPage
{
    Q_OBJECT

public:
    PageBridge(PlayerModel &model, DeckWebView &host, QObject *parent = nullptr);
    // Requests still waiting for the page end with no answer.
    ~PageBridge() override;

    QCoro::Task<std::optional<QVariantList>> postAction(QString body) override;

    // Every request of the player still waiting for the page ends with no answer: the document
    // that would have answered is gone.
    void settleAll();

    // "{status:'done'}", "{status:'failed',error:…}" or "null".
    static QString replyValue(const CommandReply &reply);

public Q_SLOTS:
    // The page's one way to the player.
    void post(const QJsonValue &message);

private:
    void handleDeckReport(const PageMessage::DeckReport &report);
    void handleActionAnswer(const PageMessage::ActionAnswer &message);
    QCoro::Task<void> runPageCommand(CommandEnvelope command, qint64 id);
    // None when the picture was uploaded and accepted, else what went wrong.
    QCoro::Task<std::optional<QString>> capture(QString commandID);
    QCoro::Task<void> expire(quint64 token, CancellationToken cancel);

    // The page's answer to one of the player's requests; none when it gave none.
    using PageAnswer = OneShot<std::optional<QVariantList>>;

    struct Waiting
    {
        PageAnswer answer;
        CancellationSource timeout;
    };

    PlayerModel &m_model;
    QPointer<DeckWebView> m_host;
    quint64 m_lastToken = 0;
    QHash<quint64, Waiting> m_actions;
};

} // namespace vorn
