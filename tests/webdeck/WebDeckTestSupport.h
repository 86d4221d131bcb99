#pragma once

#include "CountingCookieStore.h"
#include "Fixtures.h"
#include "HeldCookieStore.h"
#include "KeychainChoice.h"
#include "PlayerTestSupport.h"
#include "TaskOutcome.h"
#include "TestScreenServer.h"
#include "player/PlayerModel.h"
#include "protocol/SecretServiceCookieStore.h"
#include "webdeck/DeckWebView.h"
#include "webdeck/IdentityCookies.h"
#include "webdeck/PageCookies.h"
#include "webdeck/WebsiteDataStoreRegistry.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/types.h>

namespace vorn::test {

using namespace std::chrono_literals;

// Generous: a web page under the sanitizers starts slowly on a busy machine.
constexpr auto pageTimeout = 60s;

inline QByteArray screenPage()
{
    return fixtureBytes(QStringLiteral("screen.html"));
}

inline ScriptedAnswer htmlAnswer(HeaderList extra = {})
{
    HeaderList headers { { "Content-Type", "text/html; charset=utf-8" } };
    headers += extra;
    return { 200, headers, screenPage() };
}

// The address of `server` under the host name `host`: every name under "test" reaches this
// machine in the test binaries that show web pages.
inline QUrl atHost(const TestScreenServer &server, const QString &host, const QString &path = {})
{
    QUrl url = server.url(path);
    url.setHost(host);
    return url;
}

inline bool waitUntil(const std::function<bool()> &condition)
{
    return TestScreenServer::waitUntil(condition, pageTimeout);
}

// The model and its parts over a test screen server that serves the screen page, an unclaimed
// deck and every post, with one web deck host once open() has made it. The host goes first.
struct WebDeckFixture : ModelParts
{
    WebDeckFixture()
        : stores(makeStores())
    {
        serveScreen(server);
        model = std::make_unique<PlayerModel>(settings, counting, clock, sounds, pictures);
        model->setWebsiteDataStores(stores.get());
        model->setServer(server.baseUrl());
    }

    ~WebDeckFixture()
    {
        host.reset();
        model.reset();
        pumpEvents();
    }

    // The website data stores, on disk under the fixture's folder.
    std::unique_ptr<WebsiteDataStoreRegistry> makeStores() const
    {
        return std::make_unique<WebsiteDataStoreRegistry>(
            directory.filePath(QStringLiteral("websites")), directory.filePath(QStringLiteral("cache")));
    }

    // Has `screens` serve the screen page under `base`, an unclaimed deck and every post.
    static void serveScreen(TestScreenServer &screens, const QByteArray &base = {})
    {
        screens.setDefaultAnswer("GET", base + "/screen", htmlAnswer());
        screens.setDefaultAnswer(
            "GET", base + "/screen/deck", { 200, { { "Content-Type", "application/json" } }, unclaimedDeck });
        screens.setDefaultAnswer("POST", base + "/screen/action", { 200, {}, "thanks" });
        screens.setDefaultAnswer("POST", base + "/screen/capture", { 200, {}, {} });
    }

    // Has `screens` serve the service worker of worker.js at /sw.js, and a screen page that
    // registers it.
    static void serveWorker(TestScreenServer &screens)
    {
        screens.setDefaultAnswer("GET", "/sw.js",
            { 200, { { "Content-Type", "text/javascript" } }, fixtureBytes(QStringLiteral("worker.js")) });
        QByteArray page = screenPage();
        page.replace("</body>",
            "<script>window.workerReady = false;"
            "navigator.serviceWorker.register('/sw.js');"
            "navigator.serviceWorker.ready.then(function () { window.workerReady = true; "
            "});</script></body>");
        screens.setDefaultAnswer(
            "GET", "/screen", { 200, { { "Content-Type", "text/html; charset=utf-8" } }, page });
    }

    bool waitForWorker()
    {
        return waitUntil([&] { return evaluate(QStringLiteral("window.workerReady === true")).toBool(); });
    }

    // Unregisters the service worker of the page's origin. A worker checks its script for an update
    // a second after it last served a request, and a store that goes while such a check runs
    // crashes the engine (Qt 6.4.2) in about a third of the runs. The unregistering waits for a
    // check that runs, and no check starts after it.
    bool forgetWorker()
    {
        evaluate(QStringLiteral("window.workerGone = false;"
                                "navigator.serviceWorker.getRegistration().then(function (registration) {"
                                "  return registration.unregister(); }).then(function () {"
                                "  window.workerGone = true; }); 1"));
        return waitUntil([&] { return evaluate(QStringLiteral("window.workerGone === true")).toBool(); });
    }

    static DevicePreset photoFrame() { return DevicePreset::builtIns().front(); }

    // Makes the host for `preset`, which starts loading its page.
    void make(const DevicePreset &preset = photoFrame())
    {
        host = std::make_unique<DeckWebView>(*model, preset, model->storeID(preset.id), *stores);
        host->resize(640, 400);
        QObject::connect(host.get(), &DeckWebView::loadFinished, [this](bool ok) {
            loads += ok ? 1 : 0;
            failedLoads += ok ? 0 : 1;
        });
        // The certificate of the test servers over TLS is their own.
        QObject::connect(
            host->page(), &QWebEnginePage::certificateError, [](const QWebEngineCertificateError &error) {
                QWebEngineCertificateError(error).acceptCertificate();
            });
        host->show();
    }

    // Makes the host for `preset` and waits until its page has loaded.
    void open(const DevicePreset &preset = photoFrame())
    {
        make(preset);
        ASSERT_TRUE(waitForLoads(1));
    }

    // Waits for `condition` while the fake clock moves on by the patience of the identity's
    // settling, a step at a time, slowly enough that the page answers the watchdog's pings.
    bool waitSettled(const std::function<bool()> &condition)
    {
        constexpr auto step = 250ms;
        for (auto waited = 0ms; waited < pageTimeout; waited += step) {
            if (TestScreenServer::waitUntil(condition, step))
                return true;
            clock.advance(IdentityCookies::settlePatience);
        }
        return false;
    }

    // The store holds one device cookie, the server host's own at the page's path, once the engine
    // has taken away the rest and the player has settled the identity.
    bool onlyTheHostsOwn()
    {
        return waitSettled([&] {
            const QList<QNetworkCookie> held = deviceCookies();
            return held.size() == 1 && held.first().domain() == PageCookies::hostDomain(model->server())
                && held.first().path() == DeckWebView::pageAddress(model->server()).path(QUrl::FullyEncoded);
        });
    }

    // Waits until the store has told of every change it made so far, and the host has read them.
    bool hearOut()
    {
        const std::shared_ptr<bool> heard = started(host->heardOut());
        return waitUntil([&] { return *heard; });
    }

    // Waits until the page has finished `count` loads of the screen page of the server.
    bool waitForLoads(int count)
    {
        return waitUntil([&] { return loads >= count; });
    }

    // Has the page go to `url` by itself and waits until it has loaded there.
    bool visit(const QUrl &url) { return visit(url.toString()); }
    // The same for an address that QUrl may not take.
    bool visit(const QString &address)
    {
        const int next = loads + 1;
        evaluate(QStringLiteral("location.href = ") + DeckWebView::jsStringLiteral(address)
            + QStringLiteral("; 1"));
        return waitForLoads(next);
    }

    // Ends the page's render process, as when it crashes.
    void endPageProcess() { ::kill(pid_t(host->page()->renderProcessPid()), SIGKILL); }

    // A new host on the same website data store, as a reload of the screen does, once the page
    // has loaded.
    void reopen(const DevicePreset &preset = photoFrame())
    {
        host.reset();
        loads = 0;
        open(preset);
    }

    // A new host after a new start of the player: the website data stores are read from disk anew.
    void restart(const DevicePreset &preset = photoFrame())
    {
        host.reset();
        model->setWebsiteDataStores(nullptr);
        stores = makeStores();
        model->setWebsiteDataStores(stores.get());
        loads = 0;
        open(preset);
    }

    // The "vorn_screen" cookies that the store of the preset's page holds.
    QList<QNetworkCookie> deviceCookies(const DevicePreset &preset = photoFrame())
    {
        const QUuid id = model->storeID(preset.id);
        QList<QNetworkCookie> found = stores->acquire(id).cookies->cookies();
        stores->release(id);
        found.removeIf([](const QNetworkCookie &cookie) { return cookie.name() != "vorn_screen"; });
        return found;
    }

    QString account() const { return host->account(); }

    // Runs a script in the page and waits for its value; in the page's own world unless told.
    QVariant evaluate(const QString &script, quint32 world = QWebEngineScript::MainWorld)
    {
        auto value = std::make_shared<std::optional<QVariant>>();
        host->page()->runJavaScript(script, world, [value](const QVariant &result) { *value = result; });
        EXPECT_TRUE(waitUntil([&] { return value->has_value(); })) << script.toStdString();
        return value->value_or(QVariant());
    }

    // Has the page fetch its deck, or whatever `path` names, and keep what it got under `key`.
    void fetchDeck(const QString &key, const QString &path = QStringLiteral("/screen/deck"))
    {
        evaluate(QStringLiteral("fetchDeck(") + DeckWebView::jsStringLiteral(key) + QStringLiteral(", ")
            + DeckWebView::jsStringLiteral(path) + QStringLiteral("); 1"));
    }

    // What the page's call under `key` gave, once it has given something.
    QJsonValue result(const QString &key)
    {
        const QString read = QStringLiteral("JSON.stringify({ v: window.results[")
            + DeckWebView::jsStringLiteral(key) + QStringLiteral("] })");
        QJsonObject found;
        EXPECT_TRUE(waitUntil([&] {
            found = QJsonDocument::fromJson(evaluate(read).toString().toUtf8()).object();
            return found.contains(QLatin1String("v"));
        })) << key.toStdString();
        return found.value(QLatin1String("v"));
    }

    static constexpr const char *unclaimedDeck = R"({"state":"unclaimed","code":"ABC123"})";

    TestScreenServer server;
    std::unique_ptr<WebsiteDataStoreRegistry> stores;
    // The model's keychain: `cookies`, with its reads and writes counted.
    CountingCookieStore counting { cookies };
    std::unique_ptr<PlayerModel> model;
    std::unique_ptr<DeckWebView> host;
    int loads = 0;
    int failedLoads = 0;
};

// The screen page at screens.test, whose keychain may hold the device cookie "secret", and whose
// subdomain evil.screens.test is another host on the same test server.
class IdentityOnThePageTest : public testing::Test, public WebDeckFixture
{
protected:
    IdentityOnThePageTest() { model->setServer(atHost(server, QStringLiteral("screens.test"))); }

    // Has the screen served by `screens` at the host `name`.
    void serveFrom(TestScreenServer &screens, const QString &name)
    {
        m_screens = &screens;
        model->setServer(atHost(screens, name));
    }

    QString storedAccount()
    {
        const DevicePreset preset = photoFrame();
        return PlayerModel::webCookieKey(model->server(), preset.id, model->storeID(preset.id));
    }
    // What the model's keychain holds, whichever it is.
    void keep(const QString &value)
    {
        const std::shared_ptr<bool> saved = started(model->cookies().save(storedAccount(), value));
        EXPECT_TRUE(waitUntil([&] { return *saved; }));
    }
    std::optional<QString> kept() { return completed(model->cookies().load(storedAccount())); }

    // The "Cookie" header of the page's next request to `path` of the server, a deck fetch or an
    // action sent as the screen.
    QByteArray cookieOfNext(const QByteArray &method, const QByteArray &path)
    {
        const qsizetype before = m_screens->requests(method, path).size();
        if (method == "POST") {
            started(model->sendAction(QStringLiteral("wave"), {}));
        } else {
            fetchDeck(QString::number(++m_fetches), QString::fromUtf8(path));
            result(QString::number(m_fetches));
        }
        EXPECT_TRUE(waitUntil([&] { return m_screens->requests(method, path).size() > before; }));
        return m_screens->requests(method, path).last().header("Cookie");
    }

    QByteArray pageCookie() { return m_screens->requests("GET", "/screen").last().header("Cookie"); }

    // Failure lines that say `text` in the log.
    qsizetype failureLines(const QString &text) const
    {
        return std::count_if(model->entries().cbegin(), model->entries().cend(),
            [&](const LogEntry &entry) { return entry.failed && entry.text == text; });
    }

    qsizetype domainLines() const
    {
        return failureLines(QStringLiteral(
            "Removed a device cookie for the domain screens.test, which every host under it can set: "
            "the screen server should set its device cookie without a Domain attribute."));
    }

    // Lines that say the store's cookie filter refused `refused`.
    qsizetype refusalLines(const QString &refused = QStringLiteral("evil.screens.test")) const
    {
        return failureLines(QStringLiteral("Refused cookies to ") + refused
            + QStringLiteral(", which shares a domain with the screen server and could set the cookie the "
                             "server knows this screen by."));
    }

    QUrl evil(const QString &path) const { return atHost(server, QStringLiteral("evil.screens.test"), path); }

private:
    TestScreenServer *m_screens = &server;
    int m_fetches = 0;
};

// IdentityOnThePageTest over the keychain `keychain`, which a test may hold, as an unlock prompt
// that stays open would.
class IdentityOnAKeychainTest : public IdentityOnThePageTest
{
protected:
    explicit IdentityOnAKeychainTest(Keychain keychain)
        : desktop(keychain == Keychain::Desktop ? std::make_unique<SecretServiceCookieStore>() : nullptr)
        , held(desktop ? static_cast<DeviceCookieStore &>(*desktop) : counting)
    {
        model = makeModel();
    }
    ~IdentityOnAKeychainTest() override
    {
        host.reset();
        model.reset();
        pumpEvents();
    }

    // A model over the keychain and the settings of the test, showing the server at screens.test.
    std::unique_ptr<PlayerModel> makeModel()
    {
        auto made = std::make_unique<PlayerModel>(settings, held, clock, sounds, pictures);
        made->setWebsiteDataStores(stores.get());
        made->setServer(atHost(server, QStringLiteral("screens.test")));
        return made;
    }

    // A new start of the player: a new model, over the same settings and keychain, and the website
    // data stores read from disk anew; the page has loaded once it returns.
    void newStart(const DevicePreset &preset = photoFrame())
    {
        host.reset();
        model.reset();
        stores = makeStores();
        model = makeModel();
        loads = 0;
        open(preset);
    }

    // The device cookies that a request's Cookie header carries, in its order.
    static QByteArrayList deviceValues(const QByteArray &header)
    {
        QByteArrayList values;
        for (const QByteArray &pair : header.split(';')) {
            const QByteArray trimmed = pair.trimmed();
            if (trimmed.startsWith("vorn_screen="))
                values.append(trimmed.mid(int(qstrlen("vorn_screen="))));
        }
        return values;
    }

    std::unique_ptr<SecretServiceCookieStore> desktop;
    HeldCookieStore held;
};

} // namespace vorn::test
