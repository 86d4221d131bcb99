#pragma once

#include "protocol/CancellationToken.h"
#include "protocol/DevicePreset.h"
#include "protocol/NetworkConditions.h"
#include "webdeck/TrustedOrigins.h"
#include "webdeck/WebsiteDataStoreRegistry.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInfo>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWebEnginePage;
class QWebEngineView;

namespace vorn {

class Clock;
class IdentityCookies;
class PageBridge;
class PlayerModel;
class ServerCookieFilter;

// The web deck host of the "html" form: the server's screen page in a web view, as the emulated
// device would show it. The page lives in the preset's own website data store, presents the
// preset's user agent in every request, starts every document with the simulation object and the
// page bridge, gets the keychain's device cookie before it loads and gives a new one back, and is
// ended and loaded anew when it stops answering. The page bridge talks to the player through a
// relay in a script world of the player's own, which holds the web channel and serves only
// documents of the origins the host trusts. One host serves one identity of the stage's screen.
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

    // Completes once the page's store has told of every change it made before the call, and the
    // newest identity among them is known; also when the host goes first.
    QCoro::Task<void> heardOut();
    // Hands `message` to the page bridge of the document showing, by way of the relay, which
    // drops it unless the document's origin is trusted; `delivered` learns which it was.
    void sendToPage(const QJsonObject &message, std::function<void(bool)> delivered = {});
    // The page as JPEG for "live.look"; none when there is no picture to be had.
    std::optional<QByteArray> picture() const;

    const DevicePreset &appliedPreset() const { return m_applied.preset; }
    const QString &account() const { return m_account; }
    // The page showing; a new one takes its place each time a page's process ends.
    QWebEnginePage *page() const { return m_page; }
    PageBridge *bridge() const { return m_bridge; }
    const TrustedOrigins &origins() const { return m_origins; }
    bool pingOutstanding() const { return m_askedAt.has_value(); }

    // "window.__vornPlayer = { report: …, offline: …, delay: … };" and a line feed.
    static QString simulationScript(const DevicePreset &preset, const NetworkConditions &network);
    // The fixed page bridge that follows the simulation object.
    static QString bridgeScript();
    // The web channel's library and the relay, for the player's own script world.
    static QString relayScript();
    // A page-script expression whose value is exactly `text`.
    static QString jsStringLiteral(const QString &text);
    // The server's address with the path "screen" appended.
    static QUrl pageAddress(const QUrl &server);

Q_SIGNALS:
    // The page showing finished a load, as QWebEnginePage::loadFinished.
    void loadFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Applied
    {
        DevicePreset preset;
        NetworkConditions network;
        friend bool operator==(const Applied &, const Applied &) = default;
    };

    // A page of the store in place of the one showing, which goes, with the web channel, the
    // scripts and the zoom of the host.
    void makePage();
    // Seeds the device cookie from the keychain into the page's store, then loads the page.
    void loadPage();
    // (Re)starts the ping that ends a page that stopped answering.
    void startWatchdog();
    static QCoro::Task<void> watch(QPointer<DeckWebView> self, Clock &clock, CancellationToken cancel);
    // Stops the player's load of the page when it has not finished in time.
    static QCoro::Task<void> stopUnanswered(
        QPointer<DeckWebView> self, Clock &clock, CancellationToken cancel);
    void watchdogPass();
    void bringUpToDate();
    void apply(const Applied &applied);
    void loadNow();
    void documentRequested(const QUrl &url, QWebEngineUrlRequestInfo::NavigationType type);
    void navigationFinished(bool ok);
    void processEnded();
    void cookiesRefused(const QString &host);
    void moreCookiesRefused(int count, bool atLeast);

    PlayerModel &m_model;
    WebsiteDataStoreRegistry &m_stores;
    const QUuid m_storeID;
    const QUrl m_server;
    const QString m_account;
    DevicePreset m_preset;
    Applied m_applied;
    QWebEngineScript m_script;
    TrustedOrigins m_origins;
    double m_zoom = 1;

    WebsiteDataStoreRegistry::Shared m_store;
    QWebEngineView *m_view;
    QWebEnginePage *m_page = nullptr;
    PageBridge *m_bridge;
    IdentityCookies *m_identity;
    ServerCookieFilter *m_cookieFilter;

    CancellationSource m_loadDeadline;

    CancellationSource m_watchdog;
    std::optional<std::chrono::nanoseconds> m_askedAt;
    quint64 m_lastPing = 0;
};

} // namespace vorn
