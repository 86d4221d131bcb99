#include "webdeck/PageBridge.h"

#include "player/PlayerModel.h"
#include "protocol/Clock.h"
#include "protocol/DeviceCookieStore.h"
#include "protocol/MemoryCookieStore.h"
#include "protocol/ScreenClient.h"
#include "webdeck/DeckWebView.h"

#include <chrono>

namespace vorn {

namespace {

using namespace std::chrono_literals;

// How long the player waits for the page to answer one of its own requests.
constexpr auto answerTimeout = 60s;

const QString noPicture = QStringLiteral("Vorn Player couldn't take the picture.");

// An origin is a scheme, a host of at most 253 characters and a port; anything longer is not one.
constexpr qsizetype maxOriginLength = 300;

} // namespace

PageBridge::PageBridge(PlayerModel &model, DeckWebView &host, QObject *parent)
    : ScreenPage(parent)
    , m_model(model)
    , m_host(&host)
{
}

PageBridge::~PageBridge()
{
    settleAll();
}

void PageBridge::setOrigins(const QStringList &origins)
{
    if (m_origins == origins)
        return;
    m_origins = origins;
    Q_EMIT originsChanged();
}

void PageBridge::loadStarted()
{
    settleAll();
    m_refusalLogged = false;
}

void PageBridge::settleAll()
{
    const auto waiting = std::exchange(m_actions, {});
    for (auto entry = waiting.begin(); entry != waiting.end(); ++entry) {
        auto timeout = entry->timeout;
        timeout.cancel();
        entry->answer.resume(std::nullopt);
    }
}

void PageBridge::settle(quint64 token, const std::optional<QVariantList> &answer)
{
    const auto waiting = m_actions.find(token);
    if (waiting == m_actions.end())
        return;
    const Waiting entry = *waiting;
    m_actions.erase(waiting);
    auto timeout = entry.timeout;
    timeout.cancel();
    entry.answer.resume(answer);
}

QJsonValue PageBridge::replyValue(const CommandReply &reply)
{
    if (reply.isDone())
        return QJsonObject { { QStringLiteral("status"), QStringLiteral("done") } };
    if (reply.isFailed())
        return QJsonObject { { QStringLiteral("status"), QStringLiteral("failed") },
            { QStringLiteral("error"), reply.message() } };
    return QJsonValue::Null;
}

void PageBridge::refuse(const QString &origin)
{
    // Once per load: the page polls every few seconds, and one line says all there is to say.
    if (m_refusalLogged)
        return;
    m_refusalLogged = true;
    const bool unseen = m_host && m_host->origins().servedUnseen(origin);
    m_model.log(QStringLiteral("Ignoring messages from ") + origin.left(maxOriginLength)
            + (unseen ? QStringLiteral(", whose service worker served the page: the player can't tell "
                                       "whether the screen server sent it there.")
                      : QStringLiteral(", which is not the screen server.")),
        true);
}

void PageBridge::post(const QJsonValue &message)
{
    // Only the relay of a document of a trusted origin posts here, and it read that origin where
    // the page's scripts cannot change it.
    if (!message.isObject())
        return;
    std::optional<PageMessage> read = PageMessage::read(message.toObject());
    if (!read)
        return;
    if (auto *command = std::get_if<PageMessage::Command>(&read->content))
        runPageCommand(std::move(command->command), command->id);
    else if (const auto *answer = std::get_if<PageMessage::ActionAnswer>(&read->content))
        settle(answer->token, answer->answer);
    else if (const auto *failure = std::get_if<PageMessage::DeckFailure>(&read->content))
        m_model.log(QStringLiteral("Deck failed: ") + failure->error, true);
    else
        handleDeckReport(std::get<PageMessage::DeckReport>(read->content));
}

void PageBridge::handleDeckReport(const PageMessage::DeckReport &report)
{
    if (report.deck) {
        m_model.noteDeck(*report.deck, report.ms);
        return;
    }
    const bool hello = report.status == 401;
    m_model.log(QStringLiteral("Deck: HTTP ") + QString::number(report.status)
            + (hello ? QStringLiteral(", the page says hello again") : QString()),
        !hello);
}

QCoro::Task<void> PageBridge::heardOut()
{
    if (m_host)
        co_await m_host->heardOut();
}

QCoro::Task<std::optional<QVariantList>> PageBridge::postAction(QString body)
{
    if (!m_host)
        co_return std::nullopt;
    const quint64 token = ++m_lastToken;
    const Waiting waiting;
    m_actions.insert(token, waiting);
    expire(token, waiting.timeout.token());
    // An action goes out with the page's cookies, so the relay hands it only to a document of a
    // trusted origin. A document without a bridge (the engine's error page while the server is
    // down) or of another origin answers at once that it took nothing.
    m_host->sendToPage(QJsonObject { { QStringLiteral("kind"), QStringLiteral("action") },
                           { QStringLiteral("token"), qint64(token) }, { QStringLiteral("body"), body } },
        [self = QPointer(this), token](bool delivered) {
            if (self && !delivered)
                self->settle(token, std::nullopt);
        });
    co_return co_await waiting.answer;
}

QCoro::Task<void> PageBridge::expire(quint64 token, CancellationToken cancel)
{
    QPointer<PageBridge> self(this);
    const bool elapsed = co_await m_model.clock().sleep(answerTimeout, cancel);
    if (elapsed && self)
        self->settle(token, std::nullopt);
}

QCoro::Task<void> PageBridge::runPageCommand(CommandEnvelope command, qint64 id)
{
    QPointer<PageBridge> self(this);
    PlayerModel &model = m_model;
    CommandReply reply = CommandReply::none();
    if (command.name() == QLatin1String("live.look")) {
        const std::optional<QString> failure = co_await capture(command.id);
        reply = failure ? CommandReply::failed(*failure) : CommandReply::done();
    } else {
        reply = co_await model.receive(command, QStringLiteral("page"));
    }
    if (!self || !self->m_host)
        co_return;
    self->m_host->sendToPage(QJsonObject { { QStringLiteral("kind"), QStringLiteral("reply") },
        { QStringLiteral("id"), id }, { QStringLiteral("reply"), replyValue(reply) } });
}

QCoro::Task<std::optional<QString>> PageBridge::capture(QString commandID)
{
    if (!m_host || !m_host->page())
        co_return QStringLiteral("No page to take a picture of.");
    const std::optional<QByteArray> jpeg = m_host->picture();
    if (!jpeg)
        co_return noPicture;
    QPointer<PageBridge> self(this);
    QPointer<PlayerModel> model(&m_model);
    const std::optional<QString> cookie = co_await m_model.identities().newest(m_host->account());
    if (!self || !model || !m_host)
        co_return QStringLiteral("No page to take a picture of.");
    if (!cookie)
        co_return QStringLiteral("Vorn Player doesn't have this screen's identity yet.");

    // The upload goes the screen client's way, which follows no redirect: it carries the device
    // cookie. The client sends the cookie it finds under its own account, so it is given a store
    // that holds the page's cookie there.
    MemoryCookieStore identity;
    const ScreenClient client(m_model.server(), m_host->appliedPreset().id, identity, m_model.clock());
    identity.saveNow(client.cookieKey(), *cookie);
    const auto sent = co_await client.sendCapture(commandID, *jpeg);
    if (!sent.ok() || *sent == 0)
        co_return QStringLiteral("Couldn't send the picture.");
    const int status = *sent;
    if (model) {
        model->log(QStringLiteral("live.look: took a picture (") + QString::number(jpeg->size() / 1024)
                + QStringLiteral(" KB), HTTP ") + QString::number(status) + QLatin1Char('.'),
            status != 200);
    }
    if (status == 200)
        co_return std::nullopt;
    co_return QStringLiteral("Sending the picture failed: HTTP ") + QString::number(status)
        + QLatin1Char('.');
}

} // namespace vorn
