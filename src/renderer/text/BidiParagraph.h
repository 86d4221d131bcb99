#pragma once

#include <QString>
#include <memory>
#include <vector>

struct UBiDi;

namespace vorn {

// The levels the bidirectional algorithm gives one paragraph, as ICU resolves them: which way the
// paragraph reads, and the order in which the runs of any of its lines are drawn.
class BidiParagraph
{
public:
    // Characters of one level, which the engine draws side by side.
    struct Run
    {
        int start = 0;
        int end = 0;
        bool rightToLeft = false;
    };

    // None for a paragraph that the algorithm draws from left to right throughout: one without
    // characters of the classes R, AL and AN and without explicit embeddings, overrides and
    // isolates.
    static std::unique_ptr<BidiParagraph> of(const QString &text);
    ~BidiParagraph();
    BidiParagraph(const BidiParagraph &) = delete;
    BidiParagraph &operator=(const BidiParagraph &) = delete;

    // Whether the paragraph's own direction is right to left.
    bool isRightToLeft() const { return m_rightToLeft; }
    // The runs of one level of [start, end) drawn as one line, from left to right.
    std::vector<Run> visualRuns(int start, int end) const;

private:
    BidiParagraph(QString text, UBiDi *paragraph, UBiDi *line);

    QString m_text; // ICU reads it from where it lies
    UBiDi *m_paragraph = nullptr;
    UBiDi *m_line = nullptr;
    bool m_rightToLeft = false;
    std::vector<unsigned char> m_levels; // of each character
};

} // namespace vorn
