#pragma once

#include <QGroupBox>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class QComboBox;
class QLineEdit;

namespace vorn {

class PlayerModel;

// "Server": the named servers and, when the current server is none of them, the current one; and
// "Other", which takes an http or https address typed by the developer when Return is pressed.
class ServerSection : public QGroupBox
{
    Q_OBJECT

public:
    struct Choice
    {
        QString name;
        QUrl address;
    };
    // "Production", then the local server that `scripts/run --local` starts.
    static const QList<Choice> &choices();

    // The address typed into "Other" when the player takes it: it parses as typed, has a scheme,
    // and that scheme as written begins with "http".
    static std::optional<QUrl> otherServer(const QString &typed);

    explicit ServerSection(PlayerModel &model, QWidget *parent = nullptr);

    QComboBox *picker() const { return m_picker; }
    QLineEdit *other() const { return m_other; }

    void applyOtherServer();

private:
    void refresh();

    PlayerModel &m_model;
    QComboBox *m_picker;
    QLineEdit *m_other;
};

} // namespace vorn
