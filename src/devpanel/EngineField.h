#pragma once

#include <QPlainTextEdit>

namespace vorn {

class PlayerModel;

// The selected preset's engine user agent, written to the preset at each edit. Small monospaced
// text that grows with its lines, from two to four.
class EngineField : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit EngineField(PlayerModel &model, QWidget *parent = nullptr);

    // Shows the selected preset's engine user agent, unless the field shows it already: setting
    // the same text again would move the cursor while the user types.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void write();
    int shownLines() const;

    PlayerModel &m_model;
};

} // namespace vorn
