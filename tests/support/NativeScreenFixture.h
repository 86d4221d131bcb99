#pragma once

#include "PlayerTestSupport.h"
#include "TestScreenServer.h"
#include "player/NativeScreen.h"

#include <memory>

namespace vorn::test {

// A model that talks to a test screen server as the preset "appletv", and the native screen
// under test, which the test makes. The server takes every action post. The screen goes first,
// and what it left running ends before the model, the clock and the server go away.
struct NativeScreenFixture : ModelFixture
{
    NativeScreenFixture()
    {
        model->setServer(server.baseUrl());
        model->setSelectedID(QStringLiteral("appletv"));
        server.setDefaultAnswer("POST", "/screen/action", { 200, {}, {} });
    }

    ~NativeScreenFixture()
    {
        screen.reset();
        pumpEvents();
    }

    TestScreenServer server;
    std::unique_ptr<NativeScreen> screen;
};

} // namespace vorn::test
