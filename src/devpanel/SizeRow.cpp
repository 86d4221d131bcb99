/*
 * Edits the two sides of the selected preset as whole numbers. commit() reads a field, writes a
 * changed value through editPreset() and then shows the kept value again, so typed text never
 * stays as the record of a side. No signal of the model is connected here: a change made outside
 * commit() shows in the fields at the next refresh().
 */
#include "devpanel/SizeRow.h"

#include "devpanel/PresetEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace vorn {

namespace {

// The user's locale without group separators, for both directions: 1920 is written "1920" and not
// "1,920", and a typed "1,920" is refused.
QLocale withoutGrouping()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

SizeRow::SizeRow(PlayerModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_width(new QLineEdit(this))
    , m_height(new QLineEdit(this))
    , m_rotate(new QPushButton(QStringLiteral("Rotate"), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (QLineEdit *field : { m_width, m_height })
        field->setFixedWidth(56);
    m_width->setAccessibleName(QStringLiteral("Width"));
    m_height->setAccessibleName(QStringLiteral("Height"));
    row->addWidget(m_width, 0, Qt::AlignVCenter);
    row->addWidget(new QLabel(QStringLiteral("×"), this), 0, Qt::AlignVCenter);
    row->addWidget(m_height, 0, Qt::AlignVCenter);
    row->addWidget(m_rotate, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // editingFinished comes on Return or when the field loses focus, so a half-typed number is not
    // written. The member pointer lets both fields share commit().
    connect(m_width, &QLineEdit::editingFinished, this, [this] { commit(m_width, &DevicePreset::width); });
    connect(m_height, &QLineEdit::editingFinished, this, [this] { commit(m_height, &DevicePreset::height); });
    connect(m_rotate, &QPushButton::clicked, this, &SizeRow::rotate);
    refresh();
}

std::optional<std::int64_t> SizeRow::readSide(const QString &text)
{
    // Empty text, "12.5" and a number too large for 64 bits all leave this false. The range of a
    // side is not checked here.
    bool ok = false;
    const qlonglong value = withoutGrouping().toLongLong(text, &ok);
    if (!ok)
        return std::nullopt;
    return std::int64_t(value);
}

QString SizeRow::sideText(std::int64_t side)
{
    return withoutGrouping().toString(qlonglong(side));
}

void SizeRow::refresh()
{
    const DevicePreset preset = m_model.preset();
    const auto show = [](QLineEdit *field, std::int64_t side) {
        const QString text = sideText(side);
        // Setting the text moves the cursor and drops the selection, so a field that is already
        // right is left alone.
        if (field->text() != text)
            field->setText(text);
    };
    show(m_width, preset.width);
    show(m_height, preset.height);
}

void SizeRow::commit(QLineEdit *field, std::int64_t DevicePreset::*side)
{
    // Text that is no whole number is not taken; the field shows the kept value again.
    const std::optional<std::int64_t> value = readSide(field->text());
    // Leaving a field with its value unchanged writes nothing to the model.
    if (value && *value != m_model.preset().*side)
        editPreset(m_model, [&](DevicePreset &preset) { preset.*side = *value; });
    // Runs after a good value too: "0800" equals a kept 800, so nothing is written, and the field
    // then shows "800".
    refresh();
}

void SizeRow::rotate()
{
    // Kept first, because the first edit overwrites it. From 1920 × 1080 the preset becomes 1080 ×
    // 1080 and then 1080 × 1920, so the model is square for a moment between the two edits.
    const std::int64_t width = m_model.preset().width;
    editPreset(m_model, [](DevicePreset &preset) { preset.width = preset.height; });
    editPreset(m_model, [width](DevicePreset &preset) { preset.height = width; });
}

} // namespace vorn
