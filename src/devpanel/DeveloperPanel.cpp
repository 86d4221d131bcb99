#include "devpanel/DeveloperPanel.h"

#include "player/PlayerModel.h"
#include "player/ReplyPolicy.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <algorithm>

namespace vorn {

namespace {

const QString failedInPlayer = QStringLiteral("Failed in Vorn Player.");

// A command's texts come from the server and may be a megabyte long; a label that lays all of
// that out takes seconds each time the list changes. Beyond this many characters a row shows the
// start and "…".
constexpr int maxShownCharacters = 1000;

QString shortened(const QString &text)
{
    if (text.size() <= maxShownCharacters)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int shown = 0; shown < maxShownCharacters; ++shown) {
        end = finder.toNextBoundary();
        if (end < 0 || end == text.size())
            return text;
    }
    return text.left(end) + QChar(0x2026);
}

QLabel *small(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

// Hours, minutes and seconds in the user's locale, without the zone the long format adds.
QString timeOfDay(const QDateTime &at)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(at.toLocalTime().time(), format.trimmed());
}

} // namespace

DeveloperPanel::DeveloperPanel(PlayerModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    auto *title = new QLabel(QStringLiteral("Commands"), body);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    m_form = new QFormLayout();
    QFormLayout *form = m_form;
    m_reply = new QComboBox(body);
    m_reply->addItems(replyChoices());
    m_reply->setCurrentIndex(
        int(std::find(allReplyPolicies.begin(), allReplyPolicies.end(), m_model.replyPolicy())
            - allReplyPolicies.begin()));
    connect(m_reply, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < int(allReplyPolicies.size()))
            m_model.setReplyPolicy(allReplyPolicies[std::size_t(index)]);
    });
    form->addRow(QStringLiteral("Reply"), m_reply);
    m_stream = new QLabel(body);
    form->addRow(QStringLiteral("Live stream"), m_stream);
    column->addLayout(form);

    m_commands = new QVBoxLayout();
    m_commands->setSpacing(12);
    column->addLayout(m_commands);
    column->addStretch(1);
    scroll->setWidget(body);

    connect(&m_model, &PlayerModel::streamLiveChanged, this, &DeveloperPanel::updateStream);
    connect(&m_model, &PlayerModel::selectedIDChanged, this, &DeveloperPanel::updateStream);
    connect(&m_model, &PlayerModel::presetsChanged, this, &DeveloperPanel::updateStream);
    // Queued: answering from a row's button rebuilds the rows, which must not delete that button
    // while its own click is still being handled.
    connect(
        &m_model, &PlayerModel::commandsChanged, this, &DeveloperPanel::updateCommands, Qt::QueuedConnection);
    connect(
        &m_model, &PlayerModel::waitingChanged, this, &DeveloperPanel::updateCommands, Qt::QueuedConnection);
    updateStream();
    updateCommands();
}

QStringList DeveloperPanel::replyChoices()
{
    return { QStringLiteral("Done"), QStringLiteral("Failed"), QStringLiteral("No reply"),
        QStringLiteral("Ask me") };
}

void DeveloperPanel::answer(const QString &commandID, const CommandReply &reply)
{
    // The model resumes the parked reception only while it is still parked.
    m_model.answer(commandID, reply);
}

void DeveloperPanel::updateStream()
{
    const bool native = m_model.preset().form == DrawForm::Native;
    m_stream->setText(m_model.streamLive() ? QStringLiteral("open") : QStringLiteral("closed"));
    m_stream->setVisible(native);
    if (QWidget *label = m_form->labelForField(m_stream))
        label->setVisible(native);
}

void DeveloperPanel::updateCommands()
{
    // A row may be the one whose button is answering right now: it goes once that is over.
    while (QLayoutItem *item = m_commands->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    const QList<ReceivedCommand> &commands = m_model.commands();
    if (commands.isEmpty()) {
        m_commands->addWidget(
            small(QStringLiteral("None yet. Ask your AI to use device_action on this screen, "
                                 "like \"chime the Player\"."),
                this));
        return;
    }
    for (int index = 0; index < commands.size(); ++index)
        m_commands->addWidget(commandRow(index));
}

QWidget *DeveloperPanel::commandRow(int index)
{
    const ReceivedCommand record = m_model.commands().at(index);
    auto *row = new QWidget(this);
    auto *lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);

    auto *headline = new QHBoxLayout();
    auto *name = new QLabel(shortened(record.command.name()), row);
    name->setTextFormat(Qt::PlainText);
    name->setFont(QFont(QStringLiteral("monospace")));
    headline->addWidget(name, 1);
    QLabel *reply = small(record.reply, row);
    if (record.reply == QLatin1String("failed"))
        reply->setStyleSheet(QStringLiteral("color: red"));
    headline->addWidget(reply);
    lines->addLayout(headline);

    const QString summary = record.command.argsSummary();
    if (!summary.isEmpty())
        lines->addWidget(small(shortened(summary), row));
    lines->addWidget(small(timeOfDay(record.at) + QStringLiteral(" via ") + record.via, row));

    if (m_model.isWaiting(record.command.id)) {
        auto *buttons = new QHBoxLayout();
        const QString id = record.command.id;
        const auto addButton = [&](const QString &title, CommandReply answerWith) {
            auto *button = new QPushButton(title, row);
            connect(button, &QPushButton::clicked, this, [this, id, answerWith] { answer(id, answerWith); });
            buttons->addWidget(button);
        };
        addButton(QStringLiteral("Done"), CommandReply::done());
        addButton(QStringLiteral("Failed"), CommandReply::failed(failedInPlayer));
        addButton(QStringLiteral("No reply"), CommandReply::none());
        buttons->addStretch(1);
        lines->addLayout(buttons);
    }
    return row;
}

} // namespace vorn
