#pragma once

#include "protocol/DevicePreset.h"

#include <QWidget>
#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vorn {

class PlayerModel;

// The selected preset's pixel size: a width field, "×", a height field and "Rotate". A field
// writes the preset when its edit is committed (Return, or the field losing focus).
class SizeRow : public QWidget
{
    Q_OBJECT

public:
    explicit SizeRow(PlayerModel &model, QWidget *parent = nullptr);

    QLineEdit *widthField() const { return m_width; }
    QLineEdit *heightField() const { return m_height; }
    QPushButton *rotateButton() const { return m_rotate; }

    // Shows the selected preset's size.
    void refresh();
    // Swaps width and height, as two writes of the preset.
    void rotate();

    // A whole number as typed in the user's locale, without group separators, as a 64-bit
    // integer; none for anything else, a number out of range included.
    static std::optional<std::int64_t> readSide(const QString &text);
    static QString sideText(std::int64_t side);

private:
    void commit(QLineEdit *field, std::int64_t DevicePreset::*side);

    PlayerModel &m_model;
    QLineEdit *m_width;
    QLineEdit *m_height;
    QPushButton *m_rotate;
};

} // namespace vorn
