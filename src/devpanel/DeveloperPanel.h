#pragma once

#include "protocol/CommandReply.h"

#include <QWidget>

class QComboBox;
class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace vorn {

class PlayerModel;

// The panel beside the screen. So far it holds the "Commands" section: the "Reply" picker that
// chooses how commands are answered, whether the command stream is open, and the received
// commands with the answer buttons of the ones parked for a manual answer.
class DeveloperPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DeveloperPanel(PlayerModel &model, QWidget *parent = nullptr);

    // The labels of the reply policies, in the picker's order.
    static QStringList replyChoices();

    QComboBox *replyPicker() const { return m_reply; }

    // Answers a parked command; nothing happens when it is not parked (any more).
    void answer(const QString &commandID, const CommandReply &reply);

private:
    void updateStream();
    void updateCommands();
    QWidget *commandRow(int index);

    PlayerModel &m_model;
    QFormLayout *m_form;
    QComboBox *m_reply;
    QLabel *m_stream;
    QVBoxLayout *m_commands;
};

} // namespace vorn
