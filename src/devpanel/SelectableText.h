#pragma once

#include <QTextEdit>

namespace vorn {

// A read-only text that can be selected and copied, shown plain (never as markup), cut to what
// the panel can show, and wrapped at word boundaries or, for a word wider than the panel (a
// compact JSON report, a long address), anywhere. It is as tall as its text, up to `maxLines`
// lines; beyond that it scrolls.
class SelectableText : public QTextEdit
{
    Q_OBJECT

public:
    explicit SelectableText(QWidget *parent = nullptr, int maxLines = 0);

    // The text as it came; what is shown is cut to the panel's limit.
    void setText(const QString &text);
    QString shown() const { return toPlainText(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_maxLines;
};

} // namespace vorn
