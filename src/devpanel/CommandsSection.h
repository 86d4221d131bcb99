#pragma once

#include <QGroupBox>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vorn {

class PlayerModel;

// "Commands": how the player answers commands, whether the command stream is open, the sleeping
// screen with "Wake", and the received commands, newest first, with the answer buttons of the
// ones parked for a manual answer.
class CommandsSection : public QGroupBox
{
    Q_OBJECT

public:
    // The labels of the reply policies, in the picker's order.
    static QStringList replyChoices();

    explicit CommandsSection(PlayerModel &model, QWidget *parent = nullptr);

    QComboBox *replyPicker() const { return m_reply; }
    // Shown only for the native form.
    QLabel *stream() const { return m_stream; }
    bool streamShown() const;
    // Shown only while the screen is asleep.
    QWidget *asleepRow() const { return m_asleep; }
    QPushButton *wakeButton() const { return m_wake; }
    // Shown only while no command was received.
    QLabel *hint() const { return m_hint; }

    void wake();

private:
    void refreshReply();
    void refreshStream();
    void refreshCommands();

    PlayerModel &m_model;
    QFormLayout *m_form;
    QComboBox *m_reply;
    QLabel *m_stream;
    QWidget *m_asleep;
    QPushButton *m_wake;
    QLabel *m_hint;
    QVBoxLayout *m_rows;
};

} // namespace vorn
