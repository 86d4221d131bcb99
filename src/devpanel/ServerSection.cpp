#include "devpanel/ServerSection.h"

#include "devpanel/PanelText.h"
#include "player/PlayerModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace vorn {

const QList<ServerSection::Choice> &ServerSection::choices()
{
    // The address is the one `scripts/run --local` writes into its settings, so a local run shows
    // this entry rather than an extra one.
    static const QList<Choice> list {
        { QStringLiteral("Production"), PlayerModel::productionServer() },
        { QStringLiteral("Local Quillon (3001)"), QUrl(QStringLiteral("http://127.0.0.1:3001")) },
    };
    return list;
}

std::optional<QUrl> ServerSection::otherServer(const QString &typed)
{
    const QUrl address(typed, QUrl::StrictMode);
    // QUrl writes the scheme in small letters; the check is on the scheme as typed.
    if (!address.isValid() || address.scheme().isEmpty() || !typed.startsWith(QLatin1String("http")))
        return std::nullopt;
    return address;
}

ServerSection::ServerSection(PlayerModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Server"), parent)
    , m_model(model)
    , m_picker(new QComboBox(this))
    , m_other(new QLineEdit(this))
{
    auto *form = new QFormLayout(this);
    // A long extra address must not widen the panel.
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(12);
    m_other->setPlaceholderText(QStringLiteral("http://192.168.1.20:3001"));
    form->addRow(QStringLiteral("Server"), m_picker);
    form->addRow(QStringLiteral("Other"), m_other);

    connect(m_picker, &QComboBox::activated, this,
        [this](int index) { m_model.setServer(m_picker->itemData(index).toUrl()); });
    connect(m_other, &QLineEdit::returnPressed, this, &ServerSection::applyOtherServer);
    connect(&m_model, &PlayerModel::serverChanged, this, &ServerSection::refresh);
    refresh();
}

void ServerSection::applyOtherServer()
{
    if (const std::optional<QUrl> address = otherServer(m_other->text()))
        m_model.setServer(*address);
}

void ServerSection::refresh()
{
    const QUrl current = m_model.server();
    m_picker->clear();
    int shown = -1;
    for (const Choice &choice : choices()) {
        if (choice.address == current)
            shown = m_picker->count();
        m_picker->addItem(choice.name, choice.address);
    }
    if (shown < 0) {
        shown = m_picker->count();
        m_picker->addItem(shownText(current.toString()), current);
    }
    m_picker->setCurrentIndex(shown);
}

} // namespace vorn
