#pragma once

#include "protocol/Deck.h"

#include <QGroupBox>
#include <optional>

class QPushButton;

namespace vorn {

class PlayerModel;
class SelectableText;

// "Now": what the last deck said, the last error, and "Reload", "Forget this device" and
// "Demo mode".
class NowSection : public QGroupBox
{
    Q_OBJECT

public:
    // The one-line status of the last deck.
    static QString statusLine(const std::optional<Deck> &deck);

    explicit NowSection(PlayerModel &model, QWidget *parent = nullptr);

    SelectableText *status() const { return m_status; }
    // Hidden while there is no last error.
    SelectableText *error() const { return m_error; }
    QPushButton *reloadButton() const { return m_reload; }
    QPushButton *forgetButton() const { return m_forget; }
    QPushButton *demoButton() const { return m_demo; }

    void reload();

private:
    void refresh();

    PlayerModel &m_model;
    SelectableText *m_status;
    SelectableText *m_error;
    QPushButton *m_reload;
    QPushButton *m_forget;
    QPushButton *m_demo;
};

} // namespace vorn
