/*
 * Turns the model's last deck and last error into two lines of text, and passes three buttons on
 * to the model. The section keeps no state of its own: either change signal leads to refresh(),
 * which reads both values again. The buttons do not touch the texts; what they cause shows when
 * the model signals a change.
 */
#include "devpanel/NowSection.h"

#include "devpanel/PanelText.h"
#include "devpanel/SelectableText.h"
#include "player/PlayerModel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

QString NowSection::statusLine(const std::optional<Deck> &deck)
{
    if (!deck)
        return QStringLiteral("Waiting for the first deck call.");
    const QString &state = deck->state;
    if (state == QLatin1String("unclaimed"))
        return QStringLiteral("Showing code ") + deck->code.value_or(QStringLiteral("?"))
            + QStringLiteral(". Connect it with connect_device.");
    if (state == QLatin1String("unassigned"))
        return deck->message.value_or(QStringLiteral("Connected, no board."));
    if (state == QLatin1String("assigned")) {
        // A deck without a card list counts as 0 cards. With three cards on a board named Hall the
        // line is: Showing "Hall": 3 cards.
        const qsizetype cards = deck->cards ? qsizetype(deck->cards->size()) : 0;
        return QStringLiteral("Showing \"") + (deck->board ? deck->board->name : QStringLiteral("?"))
            + QStringLiteral("\": ") + QString::number(cards) + QStringLiteral(" cards.");
    }
    if (state == QLatin1String("sleeping"))
        return QStringLiteral("Black: \"") + (deck->board ? deck->board->name : QStringLiteral("the board"))
            + QStringLiteral("\" is in its off hours.");
    // Any state not matched above ends here, including one this code does not know.
    return QStringLiteral("Disconnected.");
}

NowSection::NowSection(PlayerModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Now"), parent)
    , m_model(model)
    , m_status(new SelectableText(this))
    , m_error(new SelectableText(this))
    , m_reload(new QPushButton(QStringLiteral("Reload"), this))
    , m_forget(new QPushButton(QStringLiteral("Forget this device"), this))
    , m_demo(new QPushButton(QStringLiteral("Demo mode"), this))
{
    auto *column = new QVBoxLayout(this);
    for (SelectableText *text : { m_status, m_error }) {
        text->setFont(calloutFont(font()));
        column->addWidget(text);
    }
    // Set once: refresh() changes the error's text and visibility but not its colour.
    setTextColor(m_error, errorColor());
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(m_reload, 0, Qt::AlignVCenter);
    buttons->addWidget(m_forget, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the first two buttons on one side and the
    // demo button on the other.
    buttons->addStretch(1);
    buttons->addWidget(m_demo, 0, Qt::AlignVCenter);
    column->addLayout(buttons);

    connect(m_reload, &QPushButton::clicked, this, &NowSection::reload);
    connect(m_forget, &QPushButton::clicked, this, [this] { m_model.forgetDevice(); });
    connect(m_demo, &QPushButton::clicked, this, [this] { m_model.setDemo(true); });
    connect(&m_model, &PlayerModel::lastDeckChanged, this, &NowSection::refresh);
    connect(&m_model, &PlayerModel::lastErrorChanged, this, &NowSection::refresh);
    refresh();
}

void NowSection::reload()
{
    // The log line follows the call, so it says that the reload was asked for, not that a deck has
    // come.
    m_model.reload();
    m_model.log(QStringLiteral("Reloaded."));
}

void NowSection::refresh()
{
    m_status->setText(statusLine(m_model.lastDeck()));
    const std::optional<QString> error = m_model.lastError();
    // The text is emptied along with hiding the field, so no old error stays in it to be read
    // through error().
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

} // namespace vorn
