#pragma once

#include "protocol/CancellationToken.h"
#include "protocol/DevicePreset.h"
#include "protocol/NetworkConditions.h"

#include <QNetworkCookie>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QWebEngineScript>
#include <QWidget>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class QWebEnginePage;
class QWebEngineView;

namespace vorn {

class Clock;
class PageBridge;
class PageCookies;
class PlayerModel;
class WebsiteDataStoreRegistry;

// The web deck host of the "html" form: the server's screen page in a web view, as the emulated
// device would show it. The page lives in the preset's own website data store, presents the
// preset's user agent, starts every document with the simulation object and the page bridge,
// gets the keychain's device cookie before it loads and gives a new one back, and is ended and
// reloaded when it stops answering. One host serves one identity of the stage's screen.
class DeckWebView : public QWidget
{
    Q_OBJECT

public:
    // Loads the page at once and hands the model its bridge as the page of the "html" form.
    DeckWebView(PlayerModel &model, const DevicePreset &preset, QUuid storeID,
        WebsiteDataStoreRegistry &stores, QWidget *parent = nullptr);
    ~DeckWebView() override;

    // The preset as edited in the panel: a change re-sends the user agent and the simulation
    // object without reloading the page.
    void setPreset(const DevicePreset &preset);
    // The page zoom, the stage's scale factor; the web engine takes 0.25 to 5 only.
    void setZoom(double zoom);

    // Copies the page's device cookie into the keychain when it is new.
    void syncCookies();
    // True while the page shows a document of the server's own scheme, host and port: only then
    // does the player act on what the page says, or run anything of its own in it.
    bool showsServerOrigin() const;
    // Runs a script in the page's main frame and world; its result is dropped.
    void runInPage(const QString &script);
    // The page as JPEG for "live.look"; none when there is no picture to be had.
    std::optional<QByteArray> picture() const;

    const DevicePreset &appliedPreset() const { return m_applied.preset; }
    const QString &account() const { return m_account; }
    QWebEnginePage *page() const { return m_page; }
    PageBridge *bridge() const { return m_bridge; }
    bool pingOutstanding() const { return m_askedAt.has_value(); }

    // "window.__vornPlayer = { report: …, offline: …, delay: … };" and a line feed.
    static QString simulationScript(const DevicePreset &preset, const NetworkConditions &network);
    // The fixed page bridge that follows the simulation object.
    static QString bridgeScript();
    // A page-script expression whose value is exactly `text`.
    static QString jsStringLiteral(const QString &text);
    // The server's address with the path "screen" appended.
    static QUrl pageAddress(const QUrl &server);
    // Whether `url` has the scheme, host and port of `server`.
    static bool sameOrigin(const QUrl &url, const QUrl &server);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Applied
    {
        DevicePreset preset;
        NetworkConditions network;
        friend bool operator==(const Applied &, const Applied &) = default;
    };

    // Seeds the device cookie from the keychain into the page's store, then loads the page. The
    // keychain may take its time; a newer load started meanwhile wins.
    void loadPage();
    static QCoro::Task<void> seedAndLoad(QPointer<DeckWebView> self, quint64 load);
    // (Re)starts the ping that ends a page that stopped answering.
    void startWatchdog();
    // Keeps the first "vorn_screen" cookie of `host` (leading and trailing dots aside) in the
    // keychain under `account`, unless it is empty or already stored.
    static QCoro::Task<void> storeIdentityCookie(
        QPointer<PlayerModel> model, QList<QNetworkCookie> cookies, QString host, QString account);
    static QCoro::Task<void> watch(QPointer<DeckWebView> self, Clock &clock, CancellationToken cancel);
    void watchdogPass();
    void bringUpToDate();
    void apply(const Applied &applied);
    void seeded(const QNetworkCookie &cookie);
    void loadNow();
    void navigationFinished(bool ok);
    void processEnded();

    PlayerModel &m_model;
    WebsiteDataStoreRegistry &m_stores;
    const QUuid m_storeID;
    const QUrl m_server;
    const QString m_account;
    DevicePreset m_preset;
    Applied m_applied;
    QWebEngineScript m_script;

    QWebEngineView *m_view;
    QWebEnginePage *m_page;
    PageBridge *m_bridge;
    PageCookies *m_cookies;

    // The cookie being seeded; the page loads once the store has it, or the guard runs out.
    std::optional<QNetworkCookie> m_seeding;
    QTimer m_seedGuard;
    quint64 m_loads = 0;

    CancellationSource m_watchdog;
    std::optional<std::chrono::nanoseconds> m_askedAt;
    quint64 m_lastPing = 0;
};

} // namespace vorn
