#pragma once

#include <QTextEdit>
#include <optional>

namespace vorn {

// A read-only text that can be selected and copied, shown plain (never as markup), cut to what
// the panel can show but copied whole, and wrapped at word boundaries or, for a word wider than
// the panel (a compact JSON report, a long address), anywhere. It is as tall as its text, up to
// `maxLines` lines; beyond that it scrolls.
class SelectableText : public QTextEdit
{
    Q_OBJECT

public:
    explicit SelectableText(QWidget *parent = nullptr, int maxLines = 0);

    // The text as it came; what is shown is cut to the panel's limit.
    void setText(const QString &text);
    QString shown() const { return toPlainText(); }
    // What copying the selection gives: the selected text as shown, except that a selection that
    // reaches the cut mark of a cut text goes on to the end of the whole text, so selecting all
    // copies the text as it came.
    QString selectedText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Copying, dragging and the X11 selection all take the selection from here.
    QMimeData *createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    // How many characters of m_text are shown before the cut mark; none when it is shown whole.
    std::optional<qsizetype> m_shownPrefix;
    int m_maxLines;
};

} // namespace vorn
