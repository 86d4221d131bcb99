/*
 * Turns one received command into a row of labels and, while the model still waits for its answer,
 * a line of reply buttons. The constructor does all the work: it reads the record and the model
 * once and keeps neither in a field. The row therefore never updates itself; CommandsSection
 * builds new rows when the commands or the waiting state change. A click only passes the chosen
 * reply to the model.
 */
#include "devpanel/CommandRow.h"

#include "devpanel/PanelText.h"
#include "player/PlayerModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

const QString failedInPlayer = QStringLiteral("Failed in Vorn Player.");

} // namespace

CommandRow::CommandRow(PlayerModel &model, const ReceivedCommand &record, QWidget *parent)
    : QWidget(parent)
{
    auto *lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);

    auto *headline = new QHBoxLayout();
    QWidget *name = serverText(record.command.name(), this);
    name->setFont(monospaced(calloutFont(font())));
    headline->addWidget(name, 1, Qt::AlignBaseline);
    QLabel *reply = plainLabel(record.reply, this);
    reply->setFont(captionFont(font()));
    reply->setWordWrap(false);
    // The recorded text is compared exactly: "failed" gets the error colour, any other reply,
    // "Failed" included, the secondary one.
    setTextColor(reply, record.reply == QLatin1String("failed") ? errorColor() : secondaryColor(this));
    headline->addWidget(reply, 0, Qt::AlignBaseline);
    lines->addLayout(headline);

    const QString summary = record.command.argsSummary();
    if (!summary.isEmpty()) {
        QWidget *arguments = serverText(summary, this);
        arguments->setFont(monospaced(captionFont(font())));
        setTextColor(arguments, secondaryColor(this));
        lines->addWidget(arguments);
    }
    QWidget *received = serverText(timeOfDay(record.at) + QStringLiteral(" via ") + record.via, this);
    received->setFont(caption2Font(font()));
    setTextColor(received, tertiaryColor(this));
    lines->addWidget(received);

    if (model.isWaiting(record.command.id)) {
        auto *buttons = new QHBoxLayout();
        // A click comes long after the constructor has returned, so its handler holds its own copy
        // of the id and not the record reference. The model is held by reference and must outlive
        // the row.
        const QString id = record.command.id;
        const auto addButton = [&](const QString &title, CommandReply answer) {
            auto *button = new QPushButton(title, this);
            // The model resumes the parked reception only while it is still parked.
            connect(button, &QPushButton::clicked, this, [&model, id, answer] { model.answer(id, answer); });
            buttons->addWidget(button, 0, Qt::AlignVCenter);
        };
        addButton(QStringLiteral("Done"), CommandReply::done());
        addButton(QStringLiteral("Failed"), CommandReply::failed(failedInPlayer));
        addButton(QStringLiteral("No reply"), CommandReply::none());
        buttons->addStretch(1);
        lines->addLayout(buttons);
    }
}

} // namespace vorn
