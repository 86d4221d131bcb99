#pragma once

#include "renderer/text/AttributedText.h"

#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace vorn::testing {

// Bytes read one at a time, zeros once they run out.
class ByteSource
{
public:
    explicit ByteSource(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    std::uint8_t next() { return m_at < m_bytes.size() ? std::uint8_t(m_bytes[m_at++]) : 0; }
    // A number in [0, bound).
    int below(int bound)
    {
        if (bound <= 1)
            return 0;
        const int high = next();
        return int((high << 8 | next()) % bound);
    }
    bool exhausted() const { return m_at >= m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// A paragraph put together from pieces that move a line's breaks, order and glyphs about: Latin,
// Hebrew and Arabic words, runs of Korean words with and without spaces, of Thai, Lao, Khmer and
// Myanmar words and of Chinese and Japanese with their punctuation, Devanagari conjuncts, URLs and
// paths, digit groups with their separators and signs, runs of spaces around the lengths where
// short lines split them, tabs, soft hyphens, explicit embeddings, overrides, isolates and marks
// (paired, unpaired and nested past the algorithm's depth), joiners, combining marks, emoji and
// their sequences (joined, skin tones, flags), a glyph from a fallback font, carriage returns and
// information separators, and styled spans, some inside a word. No paragraph break: a paragraph is
// one layout of the engine.
AttributedText generatedParagraph(ByteSource &bytes);

// The bytes of generated paragraph number `seed`, the same on every machine.
QByteArray seedBytes(std::uint64_t seed);

// The widths and line limits one paragraph is laid out at.
struct WrapOffer
{
    double width;
    int maxLines;
};
std::vector<WrapOffer> wrapOffers(ByteSource &bytes, double naturalWidth);

} // namespace vorn::testing
