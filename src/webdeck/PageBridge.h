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

// The player's side of the page bridge, and the one object on the web channel, which only the
// page's relay reaches: it reads what the page posts (deck reports, command requests, answers to
// the player's own requests), runs the page's commands and answers them through the page's reply
// callback, takes the page picture for "live.look", and posts actions as the screen from inside
// the page. The relay passes messages only while its document has one of the origins listed here.
class PageBridge : public ScreenPage
{
    Q_OBJECT
    // The origins whose documents may talk to the player, read by the page's relay.
    Q_PROPERTY(QStringList origins READ origins NOTIFY originsChanged)

public:
    PageBridge(PlayerModel &model, DeckWebView &host, QObject *parent = nullptr);
    // Requests still waiting for the page end with no answer.
    ~PageBridge() override;

    QCoro::Task<std::optional<QVariantList>> postAction(QString body) override;
    QCoro::Task<void> heardOut() override;

    const QStringList &origins() const { return m_origins; }
    void setOrigins(const QStringList &origins);

    // Every request of the player still waiting for the page ends with no answer: the document
    // that would have answered is gone.
    void settleAll();
    // A new document is on its way: requests still waiting are settled, and the next refusal of
    // an origin is logged again.
    void loadStarted();

    // {status: "done"}, {status: "failed", error: …} or null.
    static QJsonValue replyValue(const CommandReply &reply);

public Q_SLOTS:
    // The page's one way to the player, by way of the relay of a document of a trusted origin.
    void post(const QJsonValue &message);
    // The relay of a document of `origin`, which is not trusted, dropped what its page posted.
    void refuse(const QString &origin);

Q_SIGNALS:
    void originsChanged();

private:
    // Ends the player's request `token` with `answer`, if it still waits.
    void settle(quint64 token, const std::optional<QVariantList> &answer);
    void handleDeckReport(const PageMessage::DeckReport &report);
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
    QStringList m_origins;
    bool m_refusalLogged = false;
};

} // namespace vorn
