#include "player/PlayerModel.h"

#include "player/Logging.h"
#include "player/SoundPlayer.h"
#include "player/WebsiteDataStores.h"
#include "protocol/Clock.h"
#include "protocol/DeviceCookieStore.h"
#include "protocol/SecretServiceCookieStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

const QString presetKey = QStringLiteral("preset");
const QString serverKey = QStringLiteral("server");
const QString photoFrameID = QStringLiteral("zc002");

QString orQuestionMark(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("?"));
}

// The one-line summary of a deck in the log.
QString deckSummary(const Deck &deck)
{
    if (deck.state == QLatin1String("unclaimed"))
        return QStringLiteral("code ") + orQuestionMark(deck.code);
    if (deck.state == QLatin1String("unassigned"))
        return QStringLiteral("connected, no board: ") + deck.message.value_or(QString());
    if (deck.state == QLatin1String("assigned")) {
        const QString name = deck.board ? deck.board->name : QStringLiteral("?");
        const qsizetype cards = deck.cards ? qsizetype(deck.cards->size()) : 0;
        return QLatin1Char('"') + name + QStringLiteral("\", ") + QString::number(cards)
            + QStringLiteral(" cards, scene ") + orQuestionMark(deck.scene) + QStringLiteral(", ")
            + deck.mode.value_or(QString());
    }
    if (deck.state == QLatin1String("sleeping"))
        return QStringLiteral("sleeping (") + (deck.board ? deck.board->name : QStringLiteral("board"))
            + QStringLiteral(" is off now)");
    if (deck.state == QLatin1String("revoked"))
        return QStringLiteral("disconnected");
    return deck.state;
}

// The host part of a settings key or a keychain account.
QString hostKey(const QUrl &server)
{
    const QString host = server.host(QUrl::FullyEncoded);
    return host.isEmpty() ? QStringLiteral("local") : host;
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The page script's answer: [status, text]. A status that is not a number in range reads as 0.
std::pair<int, QString> readPageAnswer(const QVariantList &answer)
{
    const QVariant &first = answer.first();
    const bool isNumber = first.typeId() == QMetaType::Double || first.typeId() == QMetaType::Int
        || first.typeId() == QMetaType::LongLong || first.typeId() == QMetaType::UInt
        || first.typeId() == QMetaType::ULongLong;
    const double status = isNumber ? first.toDouble() : 0;
    const bool usable = std::isfinite(status) && status >= std::numeric_limits<int>::min()
        && status <= std::numeric_limits<int>::max();
    const QVariant &last = answer.last();
    const QString text = last.typeId() == QMetaType::QString ? last.toString() : QString();
    return { usable ? int(status) : 0, text };
}

} // namespace

QString replyText(const CommandReply &reply)
{
    if (reply.isDone())
        return QStringLiteral("done");
    if (reply.isFailed())
        return QStringLiteral("failed");
    return QStringLiteral("no reply");
}

PlayerModel::PlayerModel(QSettings &settings, DeviceCookieStore &cookies, Clock &clock, SoundPlayer &sounds,
    LivePicture &pictures, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_cookies(cookies)
    , m_clock(clock)
    , m_sounds(sounds)
    , m_pictures(pictures)
    , m_presets(DevicePreset::builtIns())
    , m_selectedID(settings.value(presetKey, photoFrameID).toString())
    , m_server(settings.value(serverKey, productionServer()).toUrl())
{
}

PlayerModel::~PlayerModel()
{
    // A parked reception must not wait forever: it ends with no reply, which sends nothing,
    // and touches no record of this model any more.
    m_closing = true;
    const auto parked = std::exchange(m_waiting, {});
    for (const ParkedReply &reply : parked)
        reply.resume(CommandReply::none());
}

QUrl PlayerModel::productionServer()
{
    static const QUrl server(QStringLiteral(VORN_PRODUCTION_SERVER));
    return server;
}

ScreenClient PlayerModel::client(const QString &presetID) const
{
    return ScreenClient(m_server, presetID, m_cookies, m_clock);
}

DevicePreset PlayerModel::preset() const
{
    for (const DevicePreset &preset : m_presets) {
        if (preset.id == m_selectedID)
            return preset;
    }
    for (const DevicePreset &preset : DevicePreset::builtIns()) {
        if (preset.id == photoFrameID)
            return preset;
    }
    return DevicePreset::builtIns().front();
}

void PlayerModel::setPreset(const DevicePreset &preset)
{
    for (DevicePreset &entry : m_presets) {
        if (entry.id == preset.id) {
            entry = preset;
            Q_EMIT presetsChanged();
            return;
        }
    }
}

void PlayerModel::setSelectedID(const QString &id)
{
    if (m_selectedID != id) {
        m_selectedID = id;
        Q_EMIT selectedIDChanged();
    }
    m_settings.setValue(presetKey, id);
    log(QStringLiteral("Now ") + preset().name + QLatin1Char('.'));
}

void PlayerModel::setServer(const QUrl &server)
{
    if (m_server != server) {
        m_server = server;
        Q_EMIT serverChanged();
    }
    m_settings.setValue(serverKey, server);
}

void PlayerModel::setNetwork(const NetworkConditions &network)
{
    if (m_network == network)
        return;
    m_network = network;
    Q_EMIT networkChanged();
}

void PlayerModel::setPanelShown(bool shown)
{
    if (m_panelShown == shown)
        return;
    m_panelShown = shown;
    Q_EMIT panelShownChanged();
}

void PlayerModel::setDemo(bool demo)
{
    if (m_demo == demo)
        return;
    m_demo = demo;
    Q_EMIT demoChanged();
}

void PlayerModel::setAsleep(bool asleep)
{
    if (m_asleep == asleep)
        return;
    m_asleep = asleep;
    Q_EMIT asleepChanged();
}

void PlayerModel::setStreamLive(bool live)
{
    if (m_streamLive == live)
        return;
    m_streamLive = live;
    Q_EMIT streamLiveChanged();
}

void PlayerModel::setReplyPolicy(ReplyPolicy policy)
{
    if (m_replyPolicy == policy)
        return;
    m_replyPolicy = policy;
    Q_EMIT replyPolicyChanged();
}

void PlayerModel::setLastActionResult(const std::optional<QString> &result)
{
    if (m_lastActionResult == result)
        return;
    m_lastActionResult = result;
    Q_EMIT lastActionResultChanged();
}

void PlayerModel::setLastError(const std::optional<QString> &error)
{
    if (m_lastError == error)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

void PlayerModel::log(const QString &text, bool failed)
{
    qCDebug(lcPlayer).noquote() << (failed ? "failed:" : "") << text;
    if (failed)
        setLastError(text);
    m_entries.prepend(LogEntry { QUuid::createUuid(), m_clock.wallNow(), text, failed });
    if (m_entries.size() > maxLogEntries)
        m_entries.resize(maxLogEntries);
    Q_EMIT entriesChanged();
}

void PlayerModel::noteDeck(const Deck &deck, qint64 ms)
{
    if (m_lastDeck != deck) {
        m_lastDeck = deck;
        Q_EMIT lastDeckChanged();
    }
    setLastError(std::nullopt);
    log(QStringLiteral("Deck ") + QString::number(ms) + QStringLiteral(" ms: ") + deckSummary(deck));
}

void PlayerModel::noteCookieStore()
{
    if (auto *keychain = dynamic_cast<SecretServiceCookieStore *>(&m_cookies)) {
        if (const std::optional<QString> notice = keychain->takeNotice())
            log(*notice, true);
    }
}

void PlayerModel::reload()
{
    // Wraps instead of overflowing: the value only has to differ from the one before.
    m_generation = qint64(quint64(m_generation) + 1);
    Q_EMIT generationChanged();
}

void PlayerModel::forgetDevice()
{
    const DevicePreset selected = preset();
    if (selected.form == DrawForm::Native) {
        forgetCookie(client(selected.id).cookieKey());
    } else {
        const QUuid old = storeID(selected.id);
        forgetCookie(webCookieKey(m_server, selected.id, old));
        const QUuid fresh = QUuid::createUuid();
        const QString key = storeKey(m_server, selected.id);
        m_settings.setValue(key, uuidText(fresh));
        m_stores.insert(key, fresh);
        if (m_dataStores)
            m_dataStores->remove(old); // runs on by itself; its outcome is not looked at
    }
    reload();
    log(QStringLiteral("Forgot this device; it says hello again."));
}

QCoro::Task<void> PlayerModel::forgetCookie(QString account)
{
    // Not awaited by the caller: the store carries out its calls in order, so the reloaded
    // screen's first load comes after the removal.
    QPointer<PlayerModel> self(this);
    co_await m_cookies.remove(account);
    if (self)
        noteCookieStore();
}

QString PlayerModel::storeKey(const QUrl &server, const QString &presetID)
{
    return QStringLiteral("store.") + hostKey(server) + QLatin1Char('.') + presetID;
}

QString PlayerModel::webCookieKey(const QUrl &server, const QString &presetID, const QUuid &storeID)
{
    return hostKey(server) + QLatin1Char('/') + presetID + QStringLiteral("/web/") + uuidText(storeID);
}

QUuid PlayerModel::storeID(const QString &presetID)
{
    const QString key = storeKey(m_server, presetID);
    if (const auto known = m_stores.constFind(key); known != m_stores.constEnd())
        return *known;
    QUuid id = QUuid::fromString(m_settings.value(key).toString());
    if (id.isNull()) {
        id = QUuid::createUuid();
        m_settings.setValue(key, uuidText(id));
    }
    m_stores.insert(key, id);
    return id;
}

QCoro::Task<void> PlayerModel::sendAction(QString name, JSONValue::Object args)
{
    JSONValue::Object body {
        { QStringLiteral("v"), JSONValue(1) },
        { QStringLiteral("type"), JSONValue(QStringLiteral("action")) },
        { QStringLiteral("name"), JSONValue(name) },
        { QStringLiteral("args"), JSONValue(std::move(args)) },
    };
    QPointer<PlayerModel> self(this);
    std::pair<int, QString> outcome;
    const DevicePreset selected = preset();
    if (selected.form == DrawForm::Native) {
        const ScreenClient screen = client(selected.id);
        const auto answer = co_await screen.sendAction(std::move(body));
        outcome = answer.ok() ? std::pair { answer->status, answer->text }
                              : std::pair { 0, QStringLiteral("No connection.") };
        if (self)
            noteCookieStore();
    } else {
        const auto json = JSONValue(std::move(body)).serialize();
        if (!m_page || !json.ok()) {
            setLastActionResult(QStringLiteral("No page."));
            co_return;
        }
        outcome = co_await postThroughPage(json.value());
    }
    if (!self)
        co_return;
    const auto &[status, text] = outcome;
    setLastActionResult(QString::number(status) + QStringLiteral(": ") + text);
    log(QStringLiteral("Action ") + name + QStringLiteral(": ") + QString::number(status) + QLatin1Char(' ')
            + text,
        status != 200);
}

QCoro::Task<std::pair<int, QString>> PlayerModel::postThroughPage(const QByteArray &body)
{
    QPointer<ScreenPage> page = m_page;
    const std::optional<QVariantList> answer = co_await page->postAction(QString::fromUtf8(body));
    if (!answer || answer->isEmpty())
        co_return std::pair { 0, QString() };
    co_return readPageAnswer(*answer);
}

QCoro::Task<CommandReply> PlayerModel::receive(CommandEnvelope command, QString via)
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
    log(QStringLiteral("Command ") + command.module + QLatin1Char('.') + command.action
        + (summary.isEmpty() ? QString() : QStringLiteral(" (") + summary + QLatin1Char(')'))
        + QStringLiteral(" via ") + via + QLatin1Char('.'));

    CommandReply reply = CommandReply::none();
    switch (m_replyPolicy) {
    case ReplyPolicy::Done:
        perform(command);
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
        // The model resumes what is still parked as it goes away; nothing of it may be touched then.
        if (m_closing)
            co_return reply;
        if (reply.isDone())
            perform(command);
        break;
    }
    }
    setReply(command.id, reply);
    co_return reply;
}

void PlayerModel::answer(const QString &id, const CommandReply &reply)
{
    const auto parked = m_waiting.constFind(id);
    if (parked == m_waiting.constEnd())
        return;
    const ParkedReply handle = *parked;
    m_waiting.erase(parked);
    Q_EMIT waitingChanged();
    handle.resume(reply);
}

void PlayerModel::perform(const CommandEnvelope &command)
{
    const QString name = command.name();
    if (name == QLatin1String("chime.play")) {
        const auto sound = command.args.find(QStringLiteral("sound"));
        const std::optional<QString> text
            = sound == command.args.end() ? std::nullopt : sound->second.string();
        if (text == QLatin1String("alert"))
            m_sounds.play(QStringLiteral("Sosumi"));
        else if (text == QLatin1String("soft"))
            m_sounds.play(QStringLiteral("Tink"));
        else
            m_sounds.play(QStringLiteral("Glass"));
    } else if (name == QLatin1String("screen.sleep")) {
        setAsleep(true);
    } else if (name == QLatin1String("screen.wake")) {
        setAsleep(false);
    }
}

void PlayerModel::setReply(const QString &id, const CommandReply &reply)
{
    for (ReceivedCommand &record : m_commands) {
        if (record.command.id == id) {
            record.reply = replyText(reply);
            Q_EMIT commandsChanged();
            return;
        }
    }
}

QStringList PlayerModel::dropOldestCommands()
{
    QStringList dropped;
    while (m_commands.size() > maxCommands)
        dropped.append(m_commands.takeLast().command.id);
    return dropped;
}

} // namespace vorn
