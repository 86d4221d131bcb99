/*
 * Builds an action from a form and hands it to the model for posting. Each control writes what the
 * user enters straight into m_texts, so sendTapped() reads that one object and not the widgets.
 * The chosen action and the notice title decide which rows show, through refreshFields(). Results
 * take the other way: whatever is set in the model comes back through lastActionResultChanged to
 * refreshResult(), local form errors included.
 */
#include "devpanel/SendSection.h"

#include "devpanel/PanelText.h"
#include "devpanel/SelectableText.h"
#include "player/PlayerModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vorn {

namespace {

// A line edit that keeps one of the form's texts.
QLineEdit *textField(QString &text, const QString &placeholder, QWidget *parent)
{
    // The connection below writes through a reference, so `text` must live as long as `parent`,
    // whose end also ends the connection. The initial text is set before connecting and is not
    // written back.
    auto *field = new QLineEdit(text, parent);
    field->setPlaceholderText(placeholder);
    QObject::connect(field, &QLineEdit::textChanged, parent, [&text](const QString &typed) { text = typed; });
    return field;
}

// A picker over texts that stand for themselves, keeping one of the form's texts.
QComboBox *textPicker(QString &text, const QStringList &choices, QWidget *parent)
{
    auto *picker = new QComboBox(parent);
    picker->addItems(choices);
    // A text that is not among the choices gives index -1: the picker stays blank and the text is
    // kept until the user picks.
    picker->setCurrentIndex(int(choices.indexOf(text)));
    // activated comes from the user's choice alone, so setting the index in code does not write to
    // the text.
    QObject::connect(picker, &QComboBox::activated, parent,
        [&text, picker](int index) { text = picker->itemText(index); });
    return picker;
}

} // namespace

// m_texts is declared before the controls in the class, so it already exists when the initialisers
// below take references to its members.
SendSection::SendSection(PlayerModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Send as this screen"), parent)
    , m_model(model)
    , m_form(new QFormLayout())
    , m_action(new QComboBox(this))
    , m_name(textField(m_texts.text, QStringLiteral("button.pressed"), this))
    , m_id(textField(m_texts.id, QString(), this))
    , m_json(textField(m_texts.json, QString(), this))
    , m_noticeTitle(
          textField(m_texts.noticeTitle, QStringLiteral("Empty: logged only, nothing in the Inbox"), this))
    , m_noticeBody(textField(m_texts.noticeBody, QStringLiteral("Optional"), this))
    , m_urgency(textPicker(m_texts.noticeUrgency, ActionForm::urgencies(), this))
    , m_status(textPicker(m_texts.taskStatus, ActionForm::taskStatuses(), this))
    , m_send(new QPushButton(QStringLiteral("Send"), this))
    , m_result(new SelectableText(this, 3))
{
    // The label is what the user sees; the name goes along as item data, for the handler of the
    // action picker to store.
    for (const auto &[label, name] : ActionForm::actionChoices())
        m_action->addItem(label, name);
    for (QLineEdit *code : { m_id, m_json })
        code->setFont(monospaced(captionFont(font())));
    m_result->setFont(monospaced(captionFont(font())));

    auto *column = new QVBoxLayout(this);
    m_form->addRow(QStringLiteral("Action"), m_action);
    m_form->addRow(QStringLiteral("Name"), m_name);
    m_form->addRow(QStringLiteral("Record id"), m_id);
    m_form->addRow(QStringLiteral("Data (JSON)"), m_json);
    m_form->addRow(QStringLiteral("Notice title"), m_noticeTitle);
    m_form->addRow(QStringLiteral("Notice body"), m_noticeBody);
    m_form->addRow(QStringLiteral("Urgency"), m_urgency);
    m_form->addRow(QStringLiteral("Status"), m_status);
    // The form was made without a parent. Adding it to the column gives it, and the labels made
    // for its rows, to this section.
    column->addLayout(m_form);

    auto *sendRow = new QHBoxLayout();
    sendRow->addWidget(m_send, 0, Qt::AlignVCenter);
    sendRow->addWidget(m_result, 1, Qt::AlignVCenter);
    // Keeps the button at its own width while there is no result beside it.
    sendRow->addStretch(0);
    column->addLayout(sendRow);

    QLabel *footnote
        = plainLabel(QStringLiteral("Clicks reach the page as taps. Only the screen's own board "
                                    "can be changed; the app shows the change as this screen's."),
            this);
    footnote->setFont(captionFont(font()));
    setTextColor(footnote, secondaryColor(this));
    column->addWidget(footnote);

    // The name must be stored before refreshFields(), which chooses the rows by it.
    connect(m_action, &QComboBox::activated, this, [this](int index) {
        m_texts.name = m_action->itemData(index).toString();
        refreshFields();
    });
    // textField() connected to the same signal earlier, and slots run in the order of connection,
    // so m_texts holds the new title by the time refreshFields() reads it.
    connect(m_noticeTitle, &QLineEdit::textChanged, this, &SendSection::refreshFields);
    connect(m_send, &QPushButton::clicked, this, &SendSection::sendTapped);
    connect(&m_model, &PlayerModel::lastActionResultChanged, this, &SendSection::refreshResult);
    // The first calls bring the rows and the result in line with the form and the model, as no
    // signal has come yet.
    refreshFields();
    refreshResult();
}

bool SendSection::isShown(QWidget *field) const
{
    return m_form->isRowVisible(field);
}

// Gives an empty string for a widget that has no text label in the form.
QString SendSection::labelOf(QWidget *field) const
{
    const auto *label = qobject_cast<QLabel *>(m_form->labelForField(field));
    return label ? label->text() : QString();
}

// Sorts the action into three cases: an event, a record update, and anything else, which is
// treated as a task's status. Hiding a row leaves its text in m_texts, so it is there again when
// the action is switched back.
void SendSection::refreshFields()
{
    const bool event = m_texts.name == QLatin1String("event");
    const bool record = m_texts.name == QLatin1String("record.update");
    // Body and urgency belong to a notice, which needs a title: they appear with its first letter
    // and go when it is emptied.
    const bool notice = event && !m_texts.noticeTitle.isEmpty();
    m_form->setRowVisible(m_name, event);
    m_form->setRowVisible(m_id, !event);
    m_form->setRowVisible(m_json, event || record);
    m_form->setRowVisible(m_noticeTitle, event);
    m_form->setRowVisible(m_noticeBody, notice);
    m_form->setRowVisible(m_urgency, notice);
    // For a task, the id and the status are the two rows left.
    m_form->setRowVisible(m_status, !event && !record);
    // The id row serves both records and tasks, so its label changes with the action; during an
    // event the row is hidden and the label does not matter.
    if (auto *label = qobject_cast<QLabel *>(m_form->labelForField(m_id)))
        label->setText(record ? QStringLiteral("Record id") : QStringLiteral("Task id"));
    if (auto *label = qobject_cast<QLabel *>(m_form->labelForField(m_json)))
        label->setText(event ? QStringLiteral("Data (JSON)") : QStringLiteral("Fields (JSON)"));
    // A placeholder is a hint and not the field's text: while nothing is typed, the JSON text in
    // m_texts stays empty.
    m_json->setPlaceholderText(event ? QStringLiteral("{}") : QStringLiteral("{\"status\": \"done\"}"));
}

void SendSection::refreshResult()
{
    const std::optional<QString> result = m_model.lastActionResult();
    m_result->setText(result.value_or(QString()));
    // Hidden without a result, which leaves the row to the button and the stretch.
    m_result->setVisible(result.has_value());
}

void SendSection::sendTapped()
{
    // Every text is read now; the post itself belongs to the model, which outlives this panel
    // and sets the result when the answer comes, whether or not the panel is still there.
    const auto action = m_texts.action();
    if (!action.ok()) {
        // A form that makes no action sends nothing. Its error is set as the result in the model,
        // in the place where an answer would appear.
        m_model.setLastActionResult(action.error());
        return;
    }
    m_model.sendAction(action->name, action->args);
}

} // namespace vorn
