/*
 * Keeps the command controls and the list of received commands in step with the player model. Data
 * goes round in one direction: a control writes to the model, the model signals the change, and a
 * refresh method reads the new state back into the widgets. The constructor first builds the
 * layout, then connects the signals, then calls the refresh methods once for the starting state.
 * The command rows are not updated in place but thrown away and built anew.
 */
#include "devpanel/CommandsSection.h"

#include "devpanel/CommandRow.h"
#include "devpanel/PanelText.h"
#include "player/PlayerModel.h"
#include "player/ReplyPolicy.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vorn {

// Labels and allReplyPolicies are matched by position alone, so both must keep the same order:
// picking index 2, "No reply", writes allReplyPolicies[2].
QStringList CommandsSection::replyChoices()
{
    return { QStringLiteral("Done"), QStringLiteral("Failed"), QStringLiteral("No reply"),
        QStringLiteral("Ask me") };
}

CommandsSection::CommandsSection(PlayerModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Commands"), parent)
    , m_model(model)
    , m_form(new QFormLayout())
    , m_reply(new QComboBox(this))
    , m_stream(new QLabel(this))
    , m_asleep(new QWidget(this))
    , m_wake(new QPushButton(QStringLiteral("Wake"), m_asleep))
    , m_hint(plainLabel(QStringLiteral("None yet. Ask your AI to use device_action on this screen, like "
                                       "\"chime the Player\"."),
          this))
    , m_rows(new QVBoxLayout())
{
    auto *column = new QVBoxLayout(this);
    m_reply->addItems(replyChoices());
    m_form->addRow(QStringLiteral("Reply"), m_reply);
    m_form->addRow(QStringLiteral("Live stream"), m_stream);
    column->addLayout(m_form);

    // The label and the button live in a widget of their own, so that one setVisible call shows or
    // hides both.
    auto *asleep = new QHBoxLayout(m_asleep);
    asleep->setContentsMargins(0, 0, 0, 0);
    asleep->addWidget(new QLabel(QStringLiteral("Asleep (screen.sleep)."), m_asleep), 0, Qt::AlignVCenter);
    asleep->addStretch(1);
    asleep->addWidget(m_wake, 0, Qt::AlignVCenter);
    column->addWidget(m_asleep);

    m_hint->setFont(captionFont(font()));
    setTextColor(m_hint, secondaryColor(this));
    column->addWidget(m_hint);
    m_rows->setSpacing(12);
    column->addLayout(m_rows);

    // The activated signal comes only from the user's picks, so setCurrentIndex in refreshReply
    // does not write the policy back to the model.
    connect(m_reply, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(allReplyPolicies.size()))
            m_model.setReplyPolicy(allReplyPolicies[std::size_t(index)]);
    });
    connect(m_wake, &QPushButton::clicked, this, &CommandsSection::wake);
    connect(&m_model, &PlayerModel::replyPolicyChanged, this, &CommandsSection::refreshReply);
    connect(&m_model, &PlayerModel::streamLiveChanged, this, &CommandsSection::refreshStream);
    // Whether the stream row shows depends on the selected preset's form, which changes both with
    // the selection and with an edit to the preset.
    connect(&m_model, &PlayerModel::selectedIDChanged, this, &CommandsSection::refreshStream);
    connect(&m_model, &PlayerModel::presetsChanged, this, &CommandsSection::refreshStream);
    connect(&m_model, &PlayerModel::asleepChanged, this, [this] { m_asleep->setVisible(m_model.asleep()); });
    // Queued: answering from a row's button rebuilds the rows, which must not delete that button
    // while its own click is still being handled.
    connect(&m_model, &PlayerModel::commandsChanged, this, &CommandsSection::refreshCommands,
        Qt::QueuedConnection);
    connect(&m_model, &PlayerModel::waitingChanged, this, &CommandsSection::refreshCommands,
        Qt::QueuedConnection);
    // The signals report only later changes, so the starting state has to be read here.
    refreshReply();
    refreshStream();
    m_asleep->setVisible(m_model.asleep());
    refreshCommands();
}

bool CommandsSection::streamShown() const
{
    return m_form->isRowVisible(m_stream);
}

// Changes only the model; the asleep row hides when asleepChanged comes back.
void CommandsSection::wake()
{
    m_model.setAsleep(false);
}

void CommandsSection::refreshReply()
{
    const auto policy = std::find(allReplyPolicies.begin(), allReplyPolicies.end(), m_model.replyPolicy());
    m_reply->setCurrentIndex(int(policy - allReplyPolicies.begin()));
}

void CommandsSection::refreshStream()
{
    m_stream->setText(m_model.streamLive() ? QStringLiteral("open") : QStringLiteral("closed"));
    m_form->setRowVisible(m_stream, m_model.preset().form == DrawForm::Native);
}

// Empties the layout, then adds one row per command in the model's order. Running twice for one
// answer, once for each queued signal, ends in the same rows.
void CommandsSection::refreshCommands()
{
    // A row may be the one whose button is answering right now: it goes once that is over.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // The old row lives on until the event loop deletes it. Without hiding, it would still
            // be drawn in its old place, over the new rows.
            row->hide();
            row->deleteLater();
        }
        // takeAt hands the layout item over to the caller, and deleting the item does not delete
        // its widget, hence the separate deleteLater above.
        delete item;
    }
    const QList<ReceivedCommand> &commands = m_model.commands();
    m_hint->setVisible(commands.isEmpty());
    for (const ReceivedCommand &record : commands)
        m_rows->addWidget(new CommandRow(m_model, record, this));
}

} // namespace vorn
