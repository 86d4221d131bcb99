/*
 * Drives the send form as a user would and checks both ends: the request that the test server
 * records and the result that the model and panel show. A press goes from the form through the
 * model to the server, and its answer comes back as a log entry and a last result. The tests wait
 * for that log entry or result before they read anything, since the answer arrives later than the
 * click.
 */
#include "devpanel/SendSection.h"

#include "JSONTestSupport.h"
#include "PanelTestSupport.h"
#include "devpanel/NowSection.h"
#include "devpanel/SelectableText.h"

#include <QPushButton>

using namespace vorn;
using namespace vorn::test;

namespace {

class SendTest : public PanelTest
{
protected:
    // The base class has already built the server, the model and the panel, so the model is
    // pointed at the test server while the panel is attached to it.
    SendTest() { useTestServer(); }

    // Looked up on each call and not kept, because a test may replace the panel.
    SendSection *section() const { return panel->send(); }

    // Presses "Send" and gives the arguments of the action that reached the server, or none when
    // no request went out.
    std::optional<JSONValue> sendAndReceive(const char *expectedName)
    {
        // Both counts must be taken before the click, as they are what the new log entry and the
        // new request are measured against.
        const int before = server.requestCount();
        const qsizetype logged = model->entries().size();
        section()->sendButton()->click();
        // Waits for the log entry and not for the request, so that the answer has been handled
        // when callers look at the result. With no expected name the timeout is zero: that only
        // shows that nothing was logged at once, and expectNoRequestSince has to settle the rest.
        if (!TestScreenServer::waitUntil([&] { return model->entries().size() > logged; },
                std::chrono::milliseconds(expectedName ? 10000 : 0)))
            return std::nullopt;
        EXPECT_EQ(server.requestCount(), before + 1);
        const RecordedRequest request = server.requests().back();
        EXPECT_EQ(request.path, "/screen/action");
        const JSONValue body = parsed(request.body.constData());
        EXPECT_EQ(body[QStringLiteral("name")], text(expectedName));
        return body[QStringLiteral("args")];
    }

    // Checks that no action reached the server since it had `before` requests. An action that
    // the model posts now goes out after any that an earlier press started, so once its answer
    // is logged, it must be the only request since.
    void expectNoRequestSince(int before)
    {
        // With 4 requests before, the probe must be number 5 and carry the name "after"; a request
        // left over from an earlier press would make it 6.
        const qsizetype logged = model->entries().size();
        model->sendAction(QStringLiteral("after"), {});
        ASSERT_TRUE(TestScreenServer::waitUntil([&] { return model->entries().size() > logged; }));
        ASSERT_EQ(server.requestCount(), before + 1);
        EXPECT_EQ(parsed(server.requests().back().body.constData())[QStringLiteral("name")], text("after"));
    }
};

TEST_F(SendTest, TheActionPickerShowsTheFieldsOfEachAction)
{
    EXPECT_EQ(entries(section()->actionPicker()),
        (QStringList { QStringLiteral("Event"), QStringLiteral("Update a record"),
            QStringLiteral("Set a task's status") }));
    QWidget *name = section()->nameField();
    QWidget *json = section()->jsonField();
    QWidget *id = section()->idField();
    QWidget *title = section()->noticeTitleField();
    QWidget *body = section()->noticeBodyField();
    QWidget *urgency = section()->urgencyPicker();
    QWidget *status = section()->statusPicker();
    // Lists the fields in the order of this array, which the expected lists must follow. The panel
    // is never shown in this test, so QWidget::isVisible would be false for every field; the
    // section's own isShown is asked instead.
    const auto shown = [&] {
        QList<QWidget *> fields;
        for (QWidget *field : { name, id, json, title, body, urgency, status }) {
            if (section()->isShown(field))
                fields.append(field);
        }
        return fields;
    };
    EXPECT_EQ(shown(), (QList<QWidget *> { name, json, title }));
    EXPECT_EQ(section()->labelOf(json), QStringLiteral("Data (JSON)"));
    EXPECT_EQ(section()->nameField()->text(), QStringLiteral("button.pressed"));
    EXPECT_EQ(section()->jsonField()->text(), QStringLiteral("{}"));
    // A title is what turns an event into one with a notice, so the body and urgency fields appear
    // only once it has text.
    type(section()->noticeTitleField(), QStringLiteral("Hi"));
    EXPECT_EQ(shown(), (QList<QWidget *> { name, json, title, body, urgency }));
    EXPECT_EQ(entries(section()->urgencyPicker()),
        (QStringList { QStringLiteral("normal"), QStringLiteral("now"), QStringLiteral("silent") }));

    choose(section()->actionPicker(), QStringLiteral("Update a record"));
    EXPECT_EQ(shown(), (QList<QWidget *> { id, json }));
    EXPECT_EQ(section()->labelOf(id), QStringLiteral("Record id"));
    EXPECT_EQ(section()->labelOf(json), QStringLiteral("Fields (JSON)"));
    EXPECT_EQ(section()->jsonField()->placeholderText(), QStringLiteral("{\"status\": \"done\"}"));

    choose(section()->actionPicker(), QStringLiteral("Set a task's status"));
    EXPECT_EQ(shown(), (QList<QWidget *> { id, status }));
    EXPECT_EQ(section()->labelOf(id), QStringLiteral("Task id"));
    EXPECT_EQ(entries(section()->statusPicker()),
        (QStringList { QStringLiteral("done"), QStringLiteral("pending"), QStringLiteral("priority") }));
}

TEST_F(SendTest, EachActionSendsItsArguments)
{
    // A null status leaves the picker alone. A null sentName goes together with null args, for a
    // press that is refused.
    struct Case
    {
        const char *label;
        const char *action;
        const char *name;
        const char *id;
        const char *json;
        const char *title;
        const char *body;
        const char *status;
        const char *sentName;
        const char *args; // none: nothing is sent
    };
    // The rows share one form, so text stays from row to row and each row types its own. Ids lose
    // the spaces around them, while event names and titles keep theirs, so a title of one space
    // still makes a notice. An empty body is left out of the notice. The array [1, 2] is replaced
    // by {} as event data but refused as record fields, as are empty text and a number.
    const Case cases[] = {
        { "event without notice", "Event", "button.pressed", "", R"({"x": 1})", "", "", nullptr, "event",
            R"({"name":"button.pressed","data":{"x":1}})" },
        { "title with an empty body", "Event", "button.pressed", "", "{}", "Hi", "", nullptr, "event",
            R"({"name":"button.pressed","data":{},"notice":{"title":"Hi","urgency":"normal"}})" },
        { "a blank title counts", "Event", " n ", "", "{}", " ", "Body", nullptr, "event",
            R"({"name":" n ","data":{},"notice":{"title":" ","urgency":"normal","body":"Body"}})" },
        { "event data not an object", "Event", "tap", "", "[1, 2]", "", "", nullptr, "event",
            R"({"name":"tap","data":{}})" },
        { "record id trimmed", "Update a record", "", "  r1\t ", R"({"status": "done", "n": [1, null]})", "",
            "", nullptr, "record.update", R"({"record":"r1","fields":{"status":"done","n":[1,null]}})" },
        { "record fields an array", "Update a record", "", "r1", "[1, 2]", "", "", nullptr, nullptr,
            nullptr },
        { "record fields empty", "Update a record", "", "r1", "", "", "", nullptr, nullptr, nullptr },
        { "record fields a number", "Update a record", "", "r1", "5", "", "", nullptr, nullptr, nullptr },
        { "task", "Set a task's status", "", " t7 ", "not json", "", "", "priority", "task.set_status",
            R"({"task":"t7","status":"priority"})" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The action comes first, since it decides which of the fields below are shown.
        choose(section()->actionPicker(), QString::fromUtf8(c.action));
        // Typed for every action, even where the field is hidden: the task row leaves "not json"
        // there and must still be sent.
        type(section()->jsonField(), QString::fromUtf8(c.json));
        if (section()->isShown(section()->nameField())) {
            type(section()->nameField(), QString::fromUtf8(c.name));
            type(section()->noticeTitleField(), QString::fromUtf8(c.title));
            // Asked after the title is typed, because an empty title hides the body field.
            if (section()->isShown(section()->noticeBodyField()))
                type(section()->noticeBodyField(), QString::fromUtf8(c.body));
        } else {
            type(section()->idField(), QString::fromUtf8(c.id));
        }
        if (c.status)
            choose(section()->statusPicker(), QString::fromUtf8(c.status));
        const qsizetype logged = model->entries().size();
        const int requests = server.requestCount();
        const std::optional<JSONValue> args = sendAndReceive(c.sentName);
        if (c.args) {
            ASSERT_TRUE(args.has_value());
            EXPECT_EQ(*args, parsed(c.args));
            EXPECT_EQ(model->lastActionResult(), QStringLiteral("200: ok"));
            EXPECT_EQ(section()->result()->shown(), QStringLiteral("200: ok"));
        } else {
            EXPECT_FALSE(args.has_value());
            // A refusal sets the result but adds no log entry.
            EXPECT_EQ(model->entries().size(), logged);
            EXPECT_EQ(model->lastActionResult(), QStringLiteral("Fields aren't a JSON object."));
            EXPECT_EQ(section()->result()->shown(), QStringLiteral("Fields aren't a JSON object."));
            expectNoRequestSince(requests);
        }
    }
}

TEST_F(SendTest, SwitchingTheActionKeepsWhatWasTyped)
{
    choose(section()->actionPicker(), QStringLiteral("Update a record"));
    type(section()->jsonField(), QStringLiteral(R"({"a": true})"));
    type(section()->idField(), QStringLiteral("r9"));
    choose(section()->actionPicker(), QStringLiteral("Event"));
    // The JSON field is shared by both actions, so what was typed as record fields goes out as
    // event data. If nothing were sent, value() would throw and fail the test.
    EXPECT_EQ(sendAndReceive("event").value()[QStringLiteral("data")], parsed(R"({"a": true})"));
    choose(section()->actionPicker(), QStringLiteral("Set a task's status"));
    EXPECT_EQ(section()->idField()->text(), QStringLiteral("r9"));
}

TEST_F(SendTest, AFailedAnswerIsShownAndLoggedAsFailed)
{
    EXPECT_TRUE(section()->result()->isHidden());
    // Answers the next post in place of the fixture's default 200. The tags in the body must come
    // through as plain text in the result, the log and the error.
    server.enqueue("POST", "/screen/action", { 500, {}, "<b>boom</b>" });
    ASSERT_TRUE(sendAndReceive("event").has_value());
    EXPECT_FALSE(section()->result()->isHidden());
    EXPECT_EQ(section()->result()->shown(), QStringLiteral("500: <b>boom</b>"));
    EXPECT_EQ(model->entries().front().text, QStringLiteral("Action event: 500 <b>boom</b>"));
    EXPECT_TRUE(model->entries().front().failed);
    EXPECT_EQ(panel->now()->error()->shown(), QStringLiteral("Action event: 500 <b>boom</b>"));
}

// The post belongs to the model: an answer that comes after the panel went away sets the result
// and the log and touches nothing of the old panel.
TEST_F(SendTest, AnAnswerAfterThePanelWentAwayReachesOnlyTheModel)
{
    section()->sendButton()->click();
    // No events are processed between the click and this reset, so the answer can't be handled
    // before the panel is gone.
    panel.reset();
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return model->lastActionResult().has_value(); }));
    EXPECT_EQ(model->lastActionResult(), QStringLiteral("200: ok"));
    // The new panel takes the result from the model, and section() now leads to the new panel's
    // form.
    panel = std::make_unique<DeveloperPanel>(*model);
    EXPECT_EQ(section()->result()->shown(), QStringLiteral("200: ok"));
}

} // namespace
