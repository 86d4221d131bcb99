#include "webdeck/DeckWebView.h"

#include "player/PlayerModel.h"
#include "protocol/Clock.h"
#include "webdeck/IdentityCookies.h"
#include "webdeck/Logging.h"
#include "webdeck/PageBridge.h"
#include "webdeck/PagePicture.h"
#include "webdeck/ServerCookieFilter.h"
#include "webdeck/StoreRequests.h"

#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace vorn {

namespace {

using namespace std::chrono_literals;

constexpr auto pingInterval = 3s;
// A ping outstanding for longer than this means the page's script no longer runs.
constexpr auto pingPatience = 10s;
// How long the player's load of the page may take before it is stopped.
constexpr auto loadPatience = 60s;

// The engine takes only these page zooms and ignores any other.
constexpr double minZoom = 0.25;
constexpr double maxZoom = 5;

// Sends the page's console to the debug log, where a failing page script can be read.
class ScreenWebPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel, const QString &message, int line, const QString &source) override
    {
        qCDebug(lcWebDeck).noquote() << source << line << message;
    }
};

// A script that every document of the main frame starts with, in the script world `world`.
QWebEngineScript documentScript(const QString &name, quint32 world, const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(source);
    return script;
}

} // namespace

DeckWebView::DeckWebView(PlayerModel &model, const DevicePreset &preset, QUuid storeID,
    WebsiteDataStoreRegistry &stores, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_stores(stores)
    , m_storeID(storeID)
    , m_server(model.server())
    , m_account(PlayerModel::webCookieKey(m_server, preset.id, storeID))
    , m_preset(preset)
    , m_origins(m_server)
    , m_store(m_stores.acquire(m_storeID))
{
    m_view = new QWebEngineView(this);
    m_bridge = new PageBridge(m_model, *this, this);
    m_bridge->setOrigins(m_origins.list());
    m_cookieFilter = new ServerCookieFilter(*m_store.profile->cookieStore(), m_server, m_model.clock(), this);
    connect(m_cookieFilter, &ServerCookieFilter::refused, this, &DeckWebView::cookiesRefused);
    connect(m_cookieFilter, &ServerCookieFilter::refusedMore, this, &DeckWebView::moreCookiesRefused);
    m_identity = new IdentityCookies(m_model, *m_store.cookies, pageAddress(m_server), m_account, this);
    makePage();
    apply({ m_preset, m_model.network() });

    connect(m_identity, &IdentityCookies::seeded, this, &DeckWebView::loadNow);
    connect(m_store.requests, &StoreRequests::documentRequested, this, &DeckWebView::documentRequested);
    connect(&m_model, &PlayerModel::networkChanged, this, &DeckWebView::bringUpToDate);

    loadPage();
    startWatchdog();
    m_model.setPage(m_bridge);
}

DeckWebView::~DeckWebView()
{
    // The identity's cookies outlive the host: a renewal that the store has yet to tell of is
    // heard all the same.
    m_identity->leave();
    m_watchdog.cancel();
    m_loadDeadline.cancel();
    m_page->disconnect(this);
    m_page->disconnect(m_bridge);
    // The bridge first, so that requests waiting for the page end; then the pages, which must be
    // gone before their profile may be.
    delete m_bridge;
    delete m_view;
    delete m_page;
    for (QWebEnginePage *ended : findChildren<QWebEnginePage *>(Qt::FindDirectChildrenOnly))
        delete ended;
    m_stores.release(m_storeID);
}

void DeckWebView::makePage()
{
    QWebEnginePage *ended = m_page;
    m_page = new ScreenWebPage(m_store.profile, this);
    m_page->setBackgroundColor(Qt::black);
    m_page->setZoomFactor(m_zoom);
    auto *channel = new QWebChannel(m_page);
    channel->registerObject(QStringLiteral("vornPlayer"), m_bridge);
    m_page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    // The relay goes into the player's own world, which the page's scripts cannot reach.
    m_page->scripts().insert(
        documentScript(QStringLiteral("vornPlayerRelay"), QWebEngineScript::ApplicationWorld, relayScript()));
    if (!m_script.sourceCode().isEmpty())
        m_page->scripts().insert(m_script);
    connect(m_page, &QWebEnginePage::loadStarted, m_bridge, &PageBridge::loadStarted);
    connect(m_page, &QWebEnginePage::loadFinished, this, &DeckWebView::navigationFinished);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &DeckWebView::processEnded);
    m_view->setPage(m_page);
    if (ended) {
        ended->disconnect(this);
        ended->disconnect(m_bridge);
        // It may still be inside the signal that told of its end.
        ended->deleteLater();
    }
}

void DeckWebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}

void DeckWebView::setPreset(const DevicePreset &preset)
{
    m_preset = preset;
    bringUpToDate();
}

void DeckWebView::setZoom(double zoom)
{
    if (!std::isfinite(zoom))
        return;
    const double wanted = std::clamp(zoom, minZoom, maxZoom);
    if (std::abs(m_page->zoomFactor() - wanted) > 0.001) {
        m_zoom = wanted;
        m_page->setZoomFactor(wanted);
    }
}

void DeckWebView::bringUpToDate()
{
    const Applied next { m_preset, m_model.network() };
    if (m_applied == next)
        return;
    apply(next);
    m_page->runJavaScript(simulationScript(next.preset, next.network), QWebEngineScript::MainWorld);
}

void DeckWebView::apply(const Applied &applied)
{
    // The profile's own user agent is the one the page's scripts read; the interceptor's reaches
    // the requests of the page's service workers too.
    const QString userAgent = applied.preset.headerUserAgent();
    m_store.profile->setHttpUserAgent(userAgent);
    m_store.requests->setUserAgent(userAgent.toUtf8());
    // The page's own navigations and reloads start with the values of now, not of when the page
    // was first made.
    m_page->scripts().remove(m_script);
    m_script = documentScript(QStringLiteral("vornPlayer"), QWebEngineScript::MainWorld,
        simulationScript(applied.preset, applied.network) + bridgeScript());
    m_page->scripts().insert(m_script);
    m_applied = applied;
}

QUrl DeckWebView::pageAddress(const QUrl &server)
{
    QUrl url = server;
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("screen"), QUrl::TolerantMode);
    return url;
}

void DeckWebView::sendToPage(const QJsonObject &message, std::function<void(bool)> delivered)
{
    // The message travels as JSON text in a string literal, which no text inside it can end.
    const QString json = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    m_page->runJavaScript(QStringLiteral("typeof window.__vornRelay === 'function' && window.__vornRelay(")
            + jsStringLiteral(json) + QLatin1Char(')'),
        QWebEngineScript::ApplicationWorld, [delivered = std::move(delivered)](const QVariant &result) {
            if (delivered)
                delivered(result.typeId() == QMetaType::Bool && result.toBool());
        });
}

std::optional<QByteArray> DeckWebView::picture() const
{
    return PagePicture::jpeg(*m_view, m_applied.preset);
}

void DeckWebView::loadPage()
{
    // The load before, if any, is over: its deadline must not stop the next one, which waits
    // for the seeding.
    m_loadDeadline.cancel();
    m_identity->seed();
}

void DeckWebView::loadNow()
{
    m_loadDeadline.cancel();
    m_loadDeadline = CancellationSource();
    stopUnanswered(QPointer(this), m_model.clock(), m_loadDeadline.token());
    m_origins.loading();
    m_bridge->setOrigins(m_origins.list());
    // Once per host and load of the player's: the page's own navigations, and a host's late
    // requests after them, would say it again and again.
    m_cookieFilter->loading();
    m_page->load(pageAddress(m_server));
}

QCoro::Task<void> DeckWebView::stopUnanswered(
    QPointer<DeckWebView> self, Clock &clock, CancellationToken cancel)
{
    // The engine waits for an answer as long as the connection stays open, and the watchdog
    // cannot tell: the document shown meanwhile, if any, still answers its pings.
    const bool elapsed = co_await clock.sleep(loadPatience, cancel);
    // A cancellation reaches a sleep through the event loop: a deadline due in the same turn as
    // the next load would otherwise stop that load.
    if (!elapsed || cancel.isCancelled() || !self)
        co_return;
    // The engine takes a stopped load for one the user broke off and shows no page of its own
    // for it, so the log says what happened.
    self->m_model.log(QStringLiteral("The screen page didn't load within %1 seconds: stopped it.")
                          .arg(std::chrono::duration_cast<std::chrono::seconds>(loadPatience).count()),
        true);
    self->m_page->triggerAction(QWebEnginePage::Stop);
}

void DeckWebView::documentRequested(const QUrl &url, QWebEngineUrlRequestInfo::NavigationType type)
{
    m_origins.requested(url, type);
    m_bridge->setOrigins(m_origins.list());
}

void DeckWebView::navigationFinished(bool ok)
{
    m_loadDeadline.cancel();
    Q_EMIT loadFinished(ok);
}

QCoro::Task<void> DeckWebView::heardOut()
{
    return m_identity->heardOut();
}

void DeckWebView::startWatchdog()
{
    m_watchdog.cancel();
    m_watchdog = CancellationSource();
    m_askedAt.reset();
    watch(QPointer(this), m_model.clock(), m_watchdog.token());
}

QCoro::Task<void> DeckWebView::watch(QPointer<DeckWebView> self, Clock &clock, CancellationToken cancel)
{
    while (true) {
        co_await clock.sleep(pingInterval, cancel);
        if (!self)
            co_return;
        self->watchdogPass();
        if (cancel.isCancelled())
            co_return;
    }
}

void DeckWebView::watchdogPass()
{
    const std::chrono::nanoseconds now = m_model.clock().monotonicNow();
    if (!m_askedAt) {
        m_askedAt = now;
        const quint64 ping = ++m_lastPing;
        // Only the answer to the ping on record counts: one that comes back after its page was
        // ended must not pass for the next page's.
        m_page->runJavaScript(QStringLiteral("1"), QWebEngineScript::MainWorld,
            [self = QPointer(this), ping](const QVariant &) {
                if (self && self->m_lastPing == ping)
                    self->m_askedAt.reset();
            });
        return;
    }
    if (now - *m_askedAt <= pingPatience)
        return;
    m_model.log(QStringLiteral("The page stopped responding (a script stuck in a loop?): ending it."), true);
    m_askedAt.reset();
    const qint64 pid = m_page->renderProcessPid();
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

void DeckWebView::cookiesRefused(const QString &host)
{
    // A page that embeds such a host and needs its cookies says why it has none.
    if (host.isEmpty()) {
        m_model.log(QStringLiteral("Refused cookies to a host whose name the player cannot read, which could "
                                   "share a domain with the screen server and set the cookie the server "
                                   "knows this screen by."),
            true);
        return;
    }
    m_model.log(QStringLiteral("Refused cookies to ") + host
            + QStringLiteral(", which shares a domain with the screen server and could set the cookie the "
                             "server knows this screen by."),
        true);
}

void DeckWebView::moreCookiesRefused(int count, bool atLeast)
{
    m_model.log(
        QStringLiteral("Refused cookies to %1%2 more hosts that share a domain with the screen server.")
            .arg(atLeast ? QStringLiteral("at least ") : QString())
            .arg(count),
        true);
}

void DeckWebView::processEnded()
{
    m_model.log(QStringLiteral("The page's process ended: reloading."), true);
    m_askedAt.reset();
    m_bridge->settleAll();
    // A new page, not the one whose process ended. The engine (Qt 6.4.2) sends a page's document
    // scripts to its frame through a channel that the profile keeps per frame. Loading the page
    // again replaces its ended frame, and the engine then makes a channel for the ended frame once
    // more, which it keeps after that frame is freed. A later frame of the profile's pages that the
    // allocator puts at the same address is given that channel: its scripts never arrive, and the
    // page runs without its bridge. Measured in a Release build, with a reload after the process
    // ended and then a new host on the same store: in 14 of 100 rounds, then in 12 and 16 of 50;
    // with the same page's process ending twice: in 1 of 20. A new page replaces no ended frame.
    makePage();
    loadPage();
}

} // namespace vorn
