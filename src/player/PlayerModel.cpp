/*
 * Holds the player's shared state and announces its changes, while the settings, the log and the
 * command desk do their own work behind it. The desk reports back through the connections made in
 * the constructor, which bring its lines to the log and due commands to perform(). Decks come in
 * through noteDeck(); actions leave through sendAction(), by a ScreenClient or by the web page, as
 * the selected preset's form decides. Coroutines that use the model after a suspension hold it in
 * a QPointer, because it may be destroyed while they wait.
 */
#include "player/PlayerModel.h"

#include "player/SoundPlayer.h"
#include "player/WebsiteDataStores.h"
#include "protocol/Clock.h"
#include "protocol/DeviceCookieStore.h"
#include "protocol/SecretServiceCookieStore.h"

#include <cmath>
#include <limits>

namespace vorn {

namespace {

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
        // Board "Hall" with 3 cards, scene "day" and mode "auto" reads: "Hall", 3 cards, scene
        // day, auto. Missing cards count as 0, and a missing mode leaves the line ending in a
        // comma and a space.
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

// The page script's answer: [status, text]. A status that is not a number in range reads as 0.
std::pair<int, QString> readPageAnswer(const QVariantList &answer)
{
    // The list must not be empty, which postThroughPage() checks first. With a single element,
    // first and last are the same value: [200] gives status 200 and no text.
    const QVariant &first = answer.first();
    const bool isNumber = first.typeId() == QMetaType::Double || first.typeId() == QMetaType::Int
        || first.typeId() == QMetaType::LongLong || first.typeId() == QMetaType::UInt
        || first.typeId() == QMetaType::ULongLong;
    const double status = isNumber ? first.toDouble() : 0;
    // Converting a double that int cannot hold is undefined, so the range is tested before the
    // cast: 3e9 or NaN becomes 0, while 404.7 is cut to 404.
    const bool usable = std::isfinite(status) && status >= std::numeric_limits<int>::min()
        && status <= std::numeric_limits<int>::max();
    const QVariant &last = answer.last();
    const QString text = last.typeId() == QMetaType::QString ? last.toString() : QString();
    return { usable ? int(status) : 0, text };
}

} // namespace

// Members are initialised in the order the header declares them, so m_settings must stay declared
// before m_selectedID and m_server, which read from it, and m_cookies before m_identities.
PlayerModel::PlayerModel(QSettings &settings, DeviceCookieStore &cookies, Clock &clock, SoundPlayer &sounds,
    LivePicture &pictures, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_cookies(cookies)
    , m_identities(cookies)
    , m_clock(clock)
    , m_sounds(sounds)
    , m_pictures(pictures)
    , m_presets(DevicePreset::builtIns())
    , m_selectedID(m_settings.presetID(photoFrameID))
    , m_server(m_settings.server(productionServer()))
    , m_log(clock)
    , m_desk(clock)
{
    connect(&m_desk, &CommandDesk::commandsChanged, this, &PlayerModel::commandsChanged);
    connect(&m_desk, &CommandDesk::waitingChanged, this, &PlayerModel::waitingChanged);
    connect(&m_desk, &CommandDesk::replyPolicyChanged, this, &PlayerModel::replyPolicyChanged);
    // The desk's lines are logged as not failed, so they never replace the last error.
    connect(&m_desk, &CommandDesk::noted, this, [this](const QString &line) { log(line); });
    connect(&m_desk, &CommandDesk::performDue, this, &PlayerModel::perform);
}

PlayerModel::~PlayerModel()
{
    // A parked reception must not wait forever: it ends with no reply, which sends nothing,
    // while the whole model is still there for what runs on after it.
    m_desk.close();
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
    // Searches the built-ins and not m_presets, so the fallback does not carry changes made
    // through setPreset().
    for (const DevicePreset &preset : DevicePreset::builtIns()) {
        if (preset.id == photoFrameID)
            return preset;
    }
    return DevicePreset::builtIns().front();
}

// An id that matches no preset is ignored without a signal; nothing is added to the list.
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

// The new id is stored before anything else, so slots and the preset() in the log line already see
// it. The setting is written after the signal, so a slot that reads the settings directly would
// still find the old id.
void PlayerModel::setSelectedID(const QString &id)
{
    if (m_selectedID != id) {
        m_selectedID = id;
        Q_EMIT selectedIDChanged();
    }
    m_settings.setPresetID(id);
    log(QStringLiteral("Now ") + preset().name + QLatin1Char('.'));
}

void PlayerModel::setServer(const QUrl &server)
{
    if (m_server != server) {
        m_server = server;
        Q_EMIT serverChanged();
    }
    m_settings.setServer(server);
}

// As in the setters below, an equal value returns early, so a slot that assigns the same value
// back does not set off another signal; a new value is stored before the signal, so slots read it.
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

// Emits nothing itself: replyPolicyChanged comes from the desk through the constructor's
// connection.
void PlayerModel::setReplyPolicy(ReplyPolicy policy)
{
    m_desk.setReplyPolicy(policy);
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
    if (m_log.setLastError(error))
        Q_EMIT lastErrorChanged();
}

void PlayerModel::log(const QString &text, bool failed)
{
    if (failed)
        setLastError(text);
    m_log.add(text, failed);
    Q_EMIT entriesChanged();
}

// A repeated deck gives no lastDeckChanged but still adds a log line, so every call leaves its
// timing in the log.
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
    // With any other kind of cookie store the cast gives null and nothing is logged. The notice is
    // logged as failed, so it also becomes the last error.
    if (auto *keychain = dynamic_cast<SecretServiceCookieStore *>(&m_cookies)) {
        if (const std::optional<QString> notice = keychain->takeNotice())
            log(*notice, true);
    }
}

// The generation is part of NativeScreen's poll key, so a new value restarts its loops even when
// preset and server stay the same.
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
        // Read before renewStoreID(), because the old id names both the keychain account to forget
        // and the data store to remove.
        const QUuid old = storeID(selected.id);
        forgetPagesCookie(webCookieKey(m_server, selected.id, old));
        m_settings.renewStoreID(m_server, selected.id);
        if (m_dataStores)
            m_dataStores->remove(old); // runs on by itself; its outcome is not looked at
    }
    // Must follow the removals: a QCoro task runs at once up to its first suspension, so the
    // removal has already been asked for when the screen starts over.
    reload();
    log(QStringLiteral("Forgot this device; it says hello again."));
}

// The account is taken by value since nobody awaits this task: a reference to the caller's
// temporary would dangle after the first suspension.
QCoro::Task<void> PlayerModel::forgetCookie(QString account)
{
    // Not awaited by the caller: the store carries out its calls in order, so the reloaded
    // screen's first load comes after the removal.
    QPointer<PlayerModel> self(this);
    co_await m_cookies.remove(account);
    if (self)
        noteCookieStore();
}

QCoro::Task<void> PlayerModel::forgetPagesCookie(QString account)
{
    // The page's identity goes with the keychain's item: a renewal still on its way to the
    // keychain would otherwise bring the item back.
    QPointer<PlayerModel> self(this);
    co_await m_identities.forget(account);
    if (self)
        noteCookieStore();
}

// Two tasks race for one OneShot, whose first value wins. If the identities are kept after 1 s,
// the result is theirs and cancel() ends the sleep; if 3 s pass first, the result is false and the
// later answer is ignored by resume().
QCoro::Task<bool> PlayerModel::keepIdentities()
{
    OneShot<bool> done;
    CancellationSource patience;
    tellWhenImpatient(m_clock, done, patience.token());
    keepThenTell(QPointer(this), done);
    const bool kept = co_await done;
    patience.cancel();
    co_return kept;
}

QCoro::Task<void> PlayerModel::keepThenTell(QPointer<PlayerModel> self, OneShot<bool> done)
{
    // A renewal that the store made and has not told of yet is heard first.
    if (self && self->m_page) {
        QPointer<ScreenPage> page = self->m_page;
        co_await page->heardOut();
    }
    bool kept = false;
    // Checked again because the model may have gone during the wait for the page; kept then stays
    // false.
    if (self)
        kept = co_await self->m_identities.kept();
    // Reached with or without a model, so the waiting side gets its answer without sitting out the
    // patience.
    done.resume(kept);
}

QCoro::Task<void> PlayerModel::tellWhenImpatient(Clock &clock, OneShot<bool> done, CancellationToken cancel)
{
    // A named result: with the sleep awaited in the condition, the frame that GCC 12 built was
    // resumed as garbage once a cancelled sleep ended (AddressSanitizer, in the quit's tests).
    const bool elapsed = co_await clock.sleep(quitPatience, cancel);
    // A cancelled sleep leaves the OneShot alone, as the other task has already answered.
    if (elapsed)
        done.resume(false);
}

QString PlayerModel::storeKey(const QUrl &server, const QString &presetID)
{
    return PlayerSettings::storeKey(server, presetID);
}

QString PlayerModel::webCookieKey(const QUrl &server, const QString &presetID, const QUuid &storeID)
{
    return PlayerSettings::webCookieKey(server, presetID, storeID);
}

QUuid PlayerModel::storeID(const QString &presetID)
{
    return m_settings.storeID(m_server, presetID);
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
        // A call without an answer becomes status 0, which no HTTP answer uses, so it is logged as
        // failed below.
        outcome = answer.ok() ? std::pair { answer->status, answer->text }
                              : std::pair { 0, QStringLiteral("No connection.") };
        if (self)
            noteCookieStore();
    } else {
        const auto json = JSONValue(std::move(body)).serialize();
        // Nothing has been suspended on this path, so the model can be used without asking self.
        // The result is set, but no log line is added.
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
    // Status 200 with text "ok" logs "Action name: 200 ok"; any other status, 0 included, makes a
    // failed line and so the last error.
    log(QStringLiteral("Action ") + name + QStringLiteral(": ") + QString::number(status) + QLatin1Char(' ')
            + text,
        status != 200);
}

// Needs a page, which sendAction() checks just before. The body is converted before the first
// suspension, so a reference is enough.
QCoro::Task<std::pair<int, QString>> PlayerModel::postThroughPage(const QByteArray &body)
{
    QPointer<ScreenPage> page = m_page;
    const std::optional<QVariantList> answer = co_await page->postAction(QString::fromUtf8(body));
    // No answer and an empty list both become status 0 with no text.
    if (!answer || answer->isEmpty())
        co_return std::pair { 0, QString() };
    co_return readPageAnswer(*answer);
}

// Hands back the desk's own task. For a command parked under "ask" it stays pending until answer()
// is called with its id or the destructor closes the desk.
QCoro::Task<CommandReply> PlayerModel::receive(CommandEnvelope command, QString via)
{
    return m_desk.receive(std::move(command), std::move(via));
}

void PlayerModel::answer(const QString &id, const CommandReply &reply)
{
    m_desk.answer(id, reply);
}

void PlayerModel::perform(const CommandEnvelope &command)
{
    const QString name = command.name();
    if (name == QLatin1String("chime.play")) {
        const auto sound = command.args.find(QStringLiteral("sound"));
        // A missing sound, or one that is not a string, becomes none, matches neither name below
        // and plays the same default as an unknown name.
        const std::optional<QString> text
            = sound == command.args.end() ? std::nullopt : sound->second.string();
        if (text == QLatin1String("alert"))
            m_sounds.play(QStringLiteral("Sosumi"));
        else if (text == QLatin1String("soft"))
            m_sounds.play(QStringLiteral("Tink"));
        else
            m_sounds.play(QStringLiteral("Glass"));
    } else if (name == QLatin1String("screen.sleep")) {
        // Repeating a sleep or wake changes nothing and signals nothing, since setAsleep() drops
        // equal values. Commands with other names have no effect here.
        setAsleep(true);
    } else if (name == QLatin1String("screen.wake")) {
        setAsleep(false);
    }
}

} // namespace vorn
