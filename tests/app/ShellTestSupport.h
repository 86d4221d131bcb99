#pragma once

#include "FakeClock.h"
#include "PlayerTestSupport.h"
#include "TestScreenServer.h"
#include "app/LiveCanvasPicture.h"
#include "player/PlayerModel.h"
#include "protocol/MemoryCookieStore.h"
#include "webdeck/WebsiteDataStoreRegistry.h"

#include <QApplication>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vorn::test {

// A model over a throwaway settings file, an in-memory keychain, a clock that stands still and
// a test screen server that pairs, answers deck calls with `deck` and takes every post. Members
// go in reverse order: the model first, the server last.
struct ShellFixture
{
    static inline const QByteArray unclaimedDeck = R"({"state":"unclaimed","code":"ABC123"})";

    explicit ShellFixture(const QByteArray &deck = unclaimedDeck)
        : settings(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , stores(directory.filePath(QStringLiteral("websites")), directory.filePath(QStringLiteral("cache")))
    {
        server.setDefaultAnswer(
            "GET", "/screen", { 200, { { "Set-Cookie", "vorn_screen=c00kie; Path=/" } }, {} });
        server.setDefaultAnswer(
            "GET", "/screen/deck", { 200, { { "Content-Type", "application/json" } }, deck });
        server.setDefaultAnswer("GET", "/screen/events", { 500, {}, {} });
        server.setDefaultAnswer("POST", "/screen/ack", { 200, {}, {} });
        server.setDefaultAnswer("POST", "/screen/action", { 200, {}, {} });
        server.setDefaultAnswer("POST", "/screen/capture", { 200, {}, {} });
        model = std::make_unique<PlayerModel>(settings, cookies, clock, sounds, pictures);
        model->setWebsiteDataStores(&stores);
        model->setServer(server.baseUrl());
    }

    ~ShellFixture()
    {
        model.reset();
        pumpEvents();
    }

    // The bodies of the requests that went to `path`, in order.
    QList<QByteArray> bodies(const QByteArray &method, const QByteArray &path) const
    {
        QList<QByteArray> result;
        for (const RecordedRequest &request : server.requests()) {
            if (request.method == method && request.path == path)
                result.append(request.body);
        }
        return result;
    }

    TestScreenServer server;
    QTemporaryDir directory;
    QSettings settings;
    FakeClock clock;
    MemoryCookieStore cookies;
    RecordingSounds sounds;
    LiveCanvasPicture pictures;
    WebsiteDataStoreRegistry stores;
    std::unique_ptr<PlayerModel> model;
};

} // namespace vorn::test
