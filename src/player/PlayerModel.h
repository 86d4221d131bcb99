#pragma once

#include "player/CommandDesk.h"
#include "player/DeviceIdentities.h"
#include "player/LogEntry.h"
#include "player/PlayerLog.h"
#include "player/PlayerSettings.h"
#include "player/ReceivedCommand.h"
#include "player/ReplyPolicy.h"
#include "player/ScreenPage.h"
#include "protocol/CancellationToken.h"
#include "protocol/CommandEnvelope.h"
#include "protocol/CommandReply.h"
#include "protocol/Deck.h"
#include "protocol/DevicePreset.h"
#include "protocol/JSONValue.h"
#include "protocol/NetworkConditions.h"
#include "protocol/ScreenClient.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

class Clock;
class DeviceCookieStore;
class LivePicture;
class SoundPlayer;
class WebsiteDataStores;

// The one observable state of the player, shared by the window, the stage, the screens and the
// developer panel. Lives on the main thread. A property notifies only when an assignment really
// changes it; assigning `selectedID` or `server` still writes its setting every time. The
// settings, the log and the command desk are parts of their own, which the model forwards to.
class PlayerModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedID READ selectedID WRITE setSelectedID NOTIFY selectedIDChanged)
    Q_PROPERTY(QUrl server READ server WRITE setServer NOTIFY serverChanged)
    Q_PROPERTY(bool panelShown READ panelShown WRITE setPanelShown NOTIFY panelShownChanged)
    Q_PROPERTY(bool demo READ demo WRITE setDemo NOTIFY demoChanged)
    Q_PROPERTY(qint64 generation READ generation NOTIFY generationChanged)
    Q_PROPERTY(bool asleep READ asleep WRITE setAsleep NOTIFY asleepChanged)
    Q_PROPERTY(bool streamLive READ streamLive WRITE setStreamLive NOTIFY streamLiveChanged)

public:
    static constexpr int maxLogEntries = PlayerLog::maxEntries;
    static constexpr int maxCommands = CommandDesk::maxCommands;
    // How long a quit waits at most for the newest identity to reach the keychain.
    static constexpr std::chrono::seconds quitPatience { 3 };

    // Nothing is written to `settings` and nothing is logged while the model is made. Every
    // reference must outlive the model.
    PlayerModel(QSettings &settings, DeviceCookieStore &cookies, Clock &clock, SoundPlayer &sounds,
        LivePicture &pictures, QObject *parent = nullptr);
    ~PlayerModel() override;

    // The production screen service, used when no server has been chosen yet.
    static QUrl productionServer();

    DeviceCookieStore &cookies() const { return m_cookies; }
    // The newest identity of each page's keychain account, and those accounts' way to the keychain.
    DeviceIdentities &identities() { return m_identities; }
    Clock &clock() const { return m_clock; }
    LivePicture &pictures() const { return m_pictures; }
    // A client for the current server as the given preset.
    ScreenClient client(const QString &presetID) const;

    const QList<DevicePreset> &presets() const { return m_presets; }
    // The selected preset, or a fresh built-in photo frame when the selected id names none.
    DevicePreset preset() const;
    // Replaces the preset with the same id (observers hear of it even when it was equal).
    void setPreset(const DevicePreset &preset);

    QString selectedID() const { return m_selectedID; }
    void setSelectedID(const QString &id);
    QUrl server() const { return m_server; }
    void setServer(const QUrl &server);
    NetworkConditions network() const { return m_network; }
    void setNetwork(const NetworkConditions &network);
    bool panelShown() const { return m_panelShown; }
    void setPanelShown(bool shown);
    bool demo() const { return m_demo; }
    void setDemo(bool demo);
    bool asleep() const { return m_asleep; }
    void setAsleep(bool asleep);
    bool streamLive() const { return m_streamLive; }
    void setStreamLive(bool live);
    ReplyPolicy replyPolicy() const { return m_desk.replyPolicy(); }
    void setReplyPolicy(ReplyPolicy policy);
    std::optional<QString> lastActionResult() const { return m_lastActionResult; }
    void setLastActionResult(const std::optional<QString> &result);

    const QList<LogEntry> &entries() const { return m_log.entries(); }
    std::optional<Deck> lastDeck() const { return m_lastDeck; }
    std::optional<QString> lastError() const { return m_log.lastError(); }
    const QList<ReceivedCommand> &commands() const { return m_desk.commands(); }
    qint64 generation() const { return m_generation; }

    // The web deck host's page, held weakly.
    void setPage(ScreenPage *page) { m_page = page; }
    // The web engine's stores; none means there is nothing to remove.
    void setWebsiteDataStores(WebsiteDataStores *stores) { m_dataStores = stores; }

    // Adds a line at the front of the log (at most 200 are kept); a failed line also becomes
    // the last error.
    void log(const QString &text, bool failed = false);
    // Keeps the deck as the last one, clears the last error and logs the deck's summary.
    void noteDeck(const Deck &deck, qint64 ms);
    // Logs, once, that the system keychain could not be reached and device cookies live in
    // memory until the player quits. Called after the calls that use the cookie store.
    void noteCookieStore();
    // Rebuilds the screen and restarts its loops.
    void reload();
    // Drops the stored device cookie of the current server and preset, so that the screen
    // pairs anew.
    void forgetDevice();
    // Before the player quits: waits, for at most quitPatience, until the page's website data
    // store has told of every change it made to the page's cookies and the keychain holds the
    // newest identity of every page. False when the patience ran out first.
    QCoro::Task<bool> keepIdentities();
    // The website data store of a preset on the current server's host; made once, then kept.
    QUuid storeID(const QString &presetID);
    // Posts an action as the screen; the outcome goes to lastActionResult and the log.
    QCoro::Task<void> sendAction(QString name, JSONValue::Object args);

    // Records, logs and answers a command by the reply policy. A repeated id gets no reply.
    QCoro::Task<CommandReply> receive(CommandEnvelope command, QString via);
    // The local effect of a command answered done.
    void perform(const CommandEnvelope &command);
    bool isWaiting(const QString &id) const { return m_desk.isWaiting(id); }
    // Resumes a command parked under "ask"; nothing happens when it is not parked.
    void answer(const QString &id, const CommandReply &reply);

    // The settings key of a website data store, and the keychain account of its page's cookie.
    static QString storeKey(const QUrl &server, const QString &presetID);
    static QString webCookieKey(const QUrl &server, const QString &presetID, const QUuid &storeID);

Q_SIGNALS:
    void presetsChanged();
    void selectedIDChanged();
    void serverChanged();
    void networkChanged();
    void panelShownChanged();
    void demoChanged();
    void entriesChanged();
    void lastDeckChanged();
    void lastErrorChanged();
    void generationChanged();
    void lastActionResultChanged();
    void commandsChanged();
    // A command was parked under "ask", or a parked one was answered.
    void waitingChanged();
    void replyPolicyChanged();
    void asleepChanged();
    void streamLiveChanged();

private:
    void setLastError(const std::optional<QString> &error);
    QCoro::Task<std::pair<int, QString>> postThroughPage(const QByteArray &body);
    // Removes one device cookie, then logs a fall-back of the store to memory.
    QCoro::Task<void> forgetCookie(QString account);
    QCoro::Task<void> forgetPagesCookie(QString account);
    static QCoro::Task<void> keepThenTell(QPointer<PlayerModel> self, OneShot<bool> done);
    static QCoro::Task<void> tellWhenImpatient(Clock &clock, OneShot<bool> done, CancellationToken cancel);

    PlayerSettings m_settings;
    DeviceCookieStore &m_cookies;
    DeviceIdentities m_identities;
    Clock &m_clock;
    SoundPlayer &m_sounds;
    LivePicture &m_pictures;

    QList<DevicePreset> m_presets;
    QString m_selectedID;
    QUrl m_server;
    NetworkConditions m_network;
    bool m_panelShown = true;
    bool m_demo = false;
    PlayerLog m_log;
    std::optional<Deck> m_lastDeck;
    qint64 m_generation = 0;
    QPointer<ScreenPage> m_page;
    WebsiteDataStores *m_dataStores = nullptr;
    std::optional<QString> m_lastActionResult;
    bool m_asleep = false;
    bool m_streamLive = false;
    CommandDesk m_desk;
};

} // namespace vorn
