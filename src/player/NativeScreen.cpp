#include "player/NativeScreen.h"

#include "definitions/BoardDefinition.h"
#include "player/LivePicture.h"
#include "player/PlayerModel.h"
#include "protocol/Clock.h"
#include "protocol/CommandEventStream.h"
#include "protocol/DeviceCookieStore.h"

#include <QPointer>
#include <QSize>
#include <limits>

namespace vorn {

namespace {

const QString unclaimed = QStringLiteral("unclaimed");

} // namespace

NativeScreen::NativeScreen(PlayerModel &model, DevicePreset preset, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_preset(std::move(preset))
{
    connect(&m_model, &PlayerModel::generationChanged, this, &NativeScreen::restartIfKeyChanged);
    connect(&m_model, &PlayerModel::serverChanged, this, &NativeScreen::restartIfKeyChanged);
}

NativeScreen::~NativeScreen()
{
    stop();
}

void NativeScreen::setPreset(const DevicePreset &preset)
{
    m_preset = preset;
    restartIfKeyChanged();
}

QString NativeScreen::pollKey() const
{
    return m_preset.id + QLatin1Char('|') + QString::number(m_model.generation()) + QLatin1Char('|')
        + m_model.server().toString();
}

void NativeScreen::start()
{
    stop();
    m_key = pollKey();
    m_loops = std::make_unique<CancellationSource>();
    pollDecks(m_loops->token());
}

void NativeScreen::restartIfKeyChanged()
{
    if (!m_key.isEmpty() && m_key != pollKey())
        start();
}

void NativeScreen::stop()
{
    // The loops wake from their cancelled waits later, see their token and end without touching
    // this screen, which may be gone by then; what they would clean up is done here instead.
    if (m_loops)
        m_loops->cancel();
    m_loops.reset();
    m_client.reset();
    setStreamOpen(false);
}

void NativeScreen::updateState(NativeScreenState state)
{
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

// Every await below is followed by a look at the token before anything else: the screen cancels
// it when it goes away or its key changes, so a live token means a live screen of this key.
QCoro::Task<void> NativeScreen::pollDecks(CancellationToken cancel)
{
    const ScreenClient client = m_model.client(m_preset.id);
    m_client.emplace(client);
    NativeScreenState fresh = m_state;
    fresh.deck.reset();
    fresh.native.reset();
    updateState(std::move(fresh));
    listen(client, cancel);

    Clock &clock = m_model.clock();
    while (!cancel.isCancelled()) {
        auto call = co_await client.loadDeck(m_model.preset(), m_model.network(), cancel);
        if (cancel.isCancelled())
            co_return; // the request was aborted by our own cancellation: nothing to report
        m_model.noteCookieStore();
        if (call.ok())
            takeDeck(call.value());
        else
            deckFailed(call.error());
        co_await clock.sleep(waitAfterDeckCall(), cancel);
    }
}

std::chrono::seconds NativeScreen::waitAfterDeckCall() const
{
    // After a failure the kept deck decides, so an unclaimed screen keeps asking quickly.
    return m_state.deck && m_state.deck->state == unclaimed ? unclaimedWait : claimedWait;
}

void NativeScreen::takeDeck(const ScreenClient::LoadedDeck &call)
{
    NativeScreenState next = m_state;
    next.deck = call.deck;
    next.error.reset();
    m_model.noteDeck(call.deck, call.ms);
    next.native.reset();
    if (call.deck.state == QLatin1String("assigned")) {
        if (auto native = NativeDeck::read(call.body); native.ok())
            next.native = std::move(native).value();
    }
    updateState(std::move(next));
    applyLive(call.deck.live);
    if (!m_client || !call.deck.commands)
        return;
    for (const CommandEnvelope &command : *call.deck.commands)
        run(command, QStringLiteral("deck"), *m_client);
}

void NativeScreen::deckFailed(const ScreenClientFailure &failure)
{
    const QString description = failure.description();
    NativeScreenState next = m_state;
    next.error = description;
    updateState(std::move(next));
    m_model.log(QStringLiteral("Deck failed: ") + description, true);
}

bool NativeScreen::streamMayOpen() const
{
    return !m_model.network().offline && m_state.deck && m_state.deck->state != unclaimed;
}

void NativeScreen::setStreamOpen(bool open)
{
    // Only the screen whose stream is open clears the model's flag, so a screen going away
    // never clears the flag of its successor's stream.
    if (m_streamOpen == open)
        return;
    m_streamOpen = open;
    m_model.setStreamLive(open);
}

QCoro::Task<void> NativeScreen::listen(ScreenClient client, CancellationToken cancel)
{
    Clock &clock = m_model.clock();
    while (!cancel.isCancelled()) {
        // Offline is looked at first, so that the cookie store is not asked in vain.
        bool paired = false;
        if (!m_model.network().offline) {
            paired = (co_await m_model.cookies().load(client.cookieKey())).has_value();
            if (cancel.isCancelled())
                co_return;
        }
        if (!paired || !streamMayOpen()) {
            co_await clock.sleep(streamRetryWait, cancel);
            continue;
        }
        auto opened = co_await client.events(m_model.preset(), cancel);
        if (cancel.isCancelled())
            co_return;
        m_model.noteCookieStore();
        if (!opened.ok()) {
            m_model.log(QStringLiteral("Live stream: ") + opened.error().description(), true);
            setStreamOpen(false);
            co_await clock.sleep(streamRetryWait, cancel);
            continue;
        }
        setStreamOpen(true);
        m_model.log(QStringLiteral("Live stream open."));
        std::optional<QString> failure;
        bool leftOffline = false;
        {
            const std::unique_ptr<CommandEventStream> stream = std::move(opened).value();
            while (std::optional<CommandEventReader::Item> item = co_await stream->next(cancel)) {
                if (cancel.isCancelled())
                    co_return;
                // Offline drops the command unanswered and leaves the stream until the network
                // is back. Leaving is an end, even when the connection broke right behind it.
                if (m_model.network().offline) {
                    leftOffline = true;
                    break;
                }
                // An event too large to read may have been a command that now goes unanswered.
                if (!item->ok())
                    m_model.log(QStringLiteral("Live stream: ") + item->error().description(), true);
                else
                    run(std::move(*item).value(), QStringLiteral("stream"), client);
            }
            if (cancel.isCancelled())
                co_return;
            if (!leftOffline)
                failure = stream->error();
        } // leaving the scope closes the request
        if (failure)
            m_model.log(QStringLiteral("Live stream: ") + *failure, true);
        else
            m_model.log(QStringLiteral("Live stream ended; reconnecting."));
        setStreamOpen(false);
        co_await clock.sleep(streamRetryWait, cancel);
    }
}

// Command tasks outlive reloads and the screen itself (a command parked under "ask" may be
// answered long after): after its first suspension this task uses only what it holds by value.
QCoro::Task<void> NativeScreen::run(CommandEnvelope command, QString via, ScreenClient client)
{
    const CommandReply reply = co_await handle(command, via);
    co_await client.sendAck(command.id, reply);
}

QCoro::Task<CommandReply> NativeScreen::handle(CommandEnvelope command, QString via)
{
    const QString name = command.name();
    // Live commands bypass reception: no record, no duplicate test, no reply policy.
    if (name == QLatin1String("live.start"))
        co_return startLive(command);
    if (name == QLatin1String("live.end"))
        co_return endLive(command);
    if (name == QLatin1String("live.render"))
        co_return renderLive(command);
    if (name == QLatin1String("live.look"))
        co_return co_await look(command.id);
    co_return co_await m_model.receive(std::move(command), std::move(via));
}

namespace {

// An argument counts as a text only when its value is a JSON string.
std::optional<QString> textArgument(const CommandEnvelope &command, const QString &key)
{
    const auto found = command.args.find(key);
    return found == command.args.end() ? std::nullopt : found->second.string();
}

std::optional<ScreenValue> argument(const CommandEnvelope &command, const QString &key)
{
    const auto found = command.args.find(key);
    return found == command.args.end() ? std::nullopt : std::optional(found->second);
}

const QString notLive = QStringLiteral("This screen isn't live now.");

} // namespace

void NativeScreen::setLive(std::optional<Deck::Live> live, std::optional<LiveDrawing> drawing)
{
    NativeScreenState next = m_state;
    next.live = std::move(live);
    next.drawing = next.live ? std::move(drawing) : std::nullopt;
    updateState(std::move(next));
}

CommandReply NativeScreen::startLive(const CommandEnvelope &command)
{
    Deck::Live session;
    session.session = textArgument(command, QStringLiteral("session")).value_or(QString());
    session.by = textArgument(command, QStringLiteral("by")).value_or(QStringLiteral("Your AI"));
    session.until = textArgument(command, QStringLiteral("until")).value_or(QString());
    const QString by = session.by;
    setLive(std::move(session), std::nullopt);
    m_model.log(QStringLiteral("Live: ") + by + QStringLiteral(" took the screen."));
    return CommandReply::done();
}

CommandReply NativeScreen::endLive(const CommandEnvelope &command)
{
    const std::optional<QString> session = textArgument(command, QStringLiteral("session"));
    const bool another = session && (!m_state.live || m_state.live->session != *session);
    if (!another)
        setLive(std::nullopt, std::nullopt);
    m_model.log(QStringLiteral("Live: session ended."));
    return CommandReply::done();
}

CommandReply NativeScreen::renderLive(const CommandEnvelope &command)
{
    if (!m_state.live)
        return CommandReply::failed(notLive);
    const std::optional<JSONValue> tree = jsonValue(argument(command, QStringLiteral("tree")));
    const std::optional<JSONValue> definition = jsonValue(argument(command, QStringLiteral("definition")));
    if (!tree || !definition || !BoardDefinition::fromJSON(*definition))
        return CommandReply::failed(QStringLiteral("Vorn Player couldn't read that tree."));
    setLive(m_state.live, LiveDrawing { *tree, *definition });
    m_model.log(QStringLiteral("Live: drew a tree."));
    return CommandReply::done();
}

std::optional<JSONValue> NativeScreen::jsonValue(const std::optional<ScreenValue> &value)
{
    if (!value)
        return std::nullopt;
    return value->toJSON();
}

QCoro::Task<CommandReply> NativeScreen::look(QString commandID)
{
    if (!m_state.live)
        co_return CommandReply::failed(notLive);
    const QString noPicture = QStringLiteral("Vorn Player couldn't take the picture.");
    // The panel lets any size through; one no picture can have must not wrap into one it can.
    const auto fitsPicture = [](qint64 side) { return side > 0 && side <= std::numeric_limits<int>::max(); };
    if (!fitsPicture(m_preset.width) || !fitsPicture(m_preset.height))
        co_return CommandReply::failed(noPicture);
    const std::optional<QByteArray> jpeg = m_model.pictures().jpeg(
        m_state.drawing, m_state.live->by, QSize(int(m_preset.width), int(m_preset.height)));
    if (!jpeg)
        co_return CommandReply::failed(noPicture);
    // The upload may outlast this screen; only the model is used after it, through a guard.
    const QPointer<PlayerModel> model(&m_model);
    const ScreenClient client = m_model.client(m_preset.id);
    const qsizetype kilobytes = jpeg->size() / 1024;
    const auto sent = co_await client.sendCapture(commandID, *jpeg);
    // A picture that never reached the server counts as no HTTP answer.
    const int status = sent.ok() ? *sent : 0;
    const QString code = QString::number(status);
    if (model)
        model->log(QStringLiteral("live.look: took a picture (") + QString::number(kilobytes)
                + QStringLiteral(" KB), HTTP ") + code + QLatin1Char('.'),
            status != 200);
    if (status == 200)
        co_return CommandReply::done();
    co_return CommandReply::failed(
        QStringLiteral("Sending the picture failed: HTTP ") + code + QLatin1Char('.'));
}

void NativeScreen::applyLive(const std::optional<Deck::Live> &live)
{
    if (!live) {
        setLive(std::nullopt, std::nullopt);
    } else if (m_state.live && m_state.live->session == live->session) {
        // The same session goes on with its drawing; its first drawing is not read again.
        setLive(live, m_state.drawing);
    } else {
        setLive(live, LiveDrawing::fromJSON(live->doc));
    }
}

namespace {

// The keys a live session sends on, by the names the server knows them by.
std::optional<QString> liveKeyName(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return QStringLiteral("up");
    case Qt::Key_Down:
        return QStringLiteral("down");
    case Qt::Key_Left:
        return QStringLiteral("left");
    case Qt::Key_Right:
        return QStringLiteral("right");
    case Qt::Key_Return:
        return QStringLiteral("select");
    case Qt::Key_Space:
        return QStringLiteral("playPause");
    default:
        return std::nullopt;
    }
}

} // namespace

bool NativeScreen::takesLiveKey(int key)
{
    return key == Qt::Key_Escape || liveKeyName(key).has_value();
}

bool NativeScreen::keyPress(int key)
{
    if (key == Qt::Key_Escape) {
        exitLive();
        return true;
    }
    const std::optional<QString> name = liveKeyName(key);
    if (name)
        sendKey(*name);
    return name.has_value();
}

namespace {

JSONValue::Object liveMessage(const QString &name)
{
    return {
        { QStringLiteral("v"), JSONValue(1) },
        { QStringLiteral("type"), JSONValue(QStringLiteral("live")) },
        { QStringLiteral("name"), JSONValue(name) },
    };
}

// Live input goes out once; its answer and any failure are of no interest.
QCoro::Task<void> postOnce(ScreenClient client, JSONValue::Object message)
{
    co_await client.sendAction(std::move(message));
}

} // namespace

void NativeScreen::sendKey(const QString &name)
{
    if (!m_state.live)
        return;
    JSONValue::Object message = liveMessage(QStringLiteral("input"));
    message.emplace(QStringLiteral("input"),
        JSONValue(JSONValue::Object {
            { QStringLiteral("kind"), JSONValue(QStringLiteral("key")) },
            { QStringLiteral("key"), JSONValue(name) },
        }));
    postOnce(m_model.client(m_preset.id), std::move(message));
}

void NativeScreen::exitLive()
{
    if (!m_state.live)
        return;
    setLive(std::nullopt, std::nullopt);
    postOnce(m_model.client(m_preset.id), liveMessage(QStringLiteral("exit")));
}

} // namespace vorn
