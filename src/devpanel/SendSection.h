#pragma once

#include "devpanel/ActionForm.h"

#include <QGroupBox>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;

namespace vorn {

class PlayerModel;
class SelectableText;

// "Send as this screen": composes an event, a record update or a task's status and has the model
// post it as the screen. Typing changes nothing in the model until "Send"; the texts are kept
// across sends and across switches of the action.
class SendSection : public QGroupBox
{
    Q_OBJECT

public:
    explicit SendSection(PlayerModel &model, QWidget *parent = nullptr);

    QComboBox *actionPicker() const { return m_action; }
    QLineEdit *nameField() const { return m_name; }
    // "Data (JSON)" for an event, "Fields (JSON)" for a record.
    QLineEdit *jsonField() const { return m_json; }
    // "Record id" or "Task id".
    QLineEdit *idField() const { return m_id; }
    QLineEdit *noticeTitleField() const { return m_noticeTitle; }
    QLineEdit *noticeBodyField() const { return m_noticeBody; }
    QComboBox *urgencyPicker() const { return m_urgency; }
    QComboBox *statusPicker() const { return m_status; }
    QPushButton *sendButton() const { return m_send; }
    SelectableText *result() const { return m_result; }
    // Whether the row of a field is shown for the chosen action.
    bool isShown(QWidget *field) const;
    QString labelOf(QWidget *field) const;

    // Starts the post of the chosen action; its outcome reaches the model, never this panel.
    void sendTapped();

private:
    void refreshFields();
    void refreshResult();

    PlayerModel &m_model;
    ActionForm m_texts;
    QFormLayout *m_form;
    QComboBox *m_action;
    QLineEdit *m_name;
    QLineEdit *m_id;
    QLineEdit *m_json;
    QLineEdit *m_noticeTitle;
    QLineEdit *m_noticeBody;
    QComboBox *m_urgency;
    QComboBox *m_status;
    QPushButton *m_send;
    SelectableText *m_result;
};

} // namespace vorn
