#pragma once

#include "PlayerTestSupport.h"
#include "TestScreenServer.h"
#include "devpanel/DeveloperPanel.h"
#include "player/PlayerModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vorn::test {

// A panel over a model with throwaway settings, the memory cookie store and the fake clock, and
// a test screen server that pairs and takes every action. The model keeps its default server
// until a test points it at the test server.
class PanelTest : public testing::Test, public ModelParts
{
protected:
    PanelTest()
    {
        server.setDefaultAnswer(
            "GET", "/screen", { 200, { { "Set-Cookie", "vorn_screen=c00kie; Path=/" } }, {} });
        server.setDefaultAnswer("GET", "/screen/deck",
            { 200, { { "Content-Type", "application/json" } }, R"({"state":"unclaimed","code":"ABC123"})" });
        server.setDefaultAnswer("POST", "/screen/action", { 200, {}, "ok" });
    }
    ~PanelTest() override
    {
        panel.reset();
        model.reset();
        pumpEvents();
    }

    // Points the model at the test server as the native Apple TV, whose actions go out through
    // the screen client.
    void useTestServer()
    {
        model->setServer(server.baseUrl());
        model->setSelectedID(QStringLiteral("appletv"));
    }

    // Picks an entry as the user does: pickers write only when the user picks.
    static void choose(QComboBox *picker, const QString &label)
    {
        const int index = picker->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }

    static QStringList entries(const QComboBox *picker)
    {
        QStringList labels;
        for (int index = 0; index < picker->count(); ++index)
            labels.append(picker->itemText(index));
        return labels;
    }

    // Replaces a field's text by typing, as the user does.
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    static void typeAndReturn(QLineEdit *field, const QString &text)
    {
        type(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QStringList logTexts() const
    {
        QStringList texts;
        for (const LogEntry &entry : model->entries())
            texts.append(entry.text);
        return texts;
    }

    TestScreenServer server;
    std::unique_ptr<PlayerModel> model
        = std::make_unique<PlayerModel>(settings, cookies, clock, sounds, pictures);
    std::unique_ptr<DeveloperPanel> panel = std::make_unique<DeveloperPanel>(*model);
};

} // namespace vorn::test
