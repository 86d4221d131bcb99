/*
 * Reads a board's id and name through a KeyedReader, whose finish yields the board or the error
 * text, and compares boards text by text with sameValue.
 */
#include "protocol/DeckBoard.h"

#include "protocol/KeyedReader.h"
#include "protocol/SameValue.h"

namespace vorn {

Result<DeckBoard, QString> DeckBoard::read(const JSONValue &value, const MemberPath &path)
{
    KeyedReader in(value, path);
    DeckBoard board;
    board.id = in.text(QStringLiteral("id"));
    board.name = in.text(QStringLiteral("name"));
    return in.finish(std::move(board));
}

bool operator==(const DeckBoard &a, const DeckBoard &b)
{
    return sameValue(a.id, b.id) && sameValue(a.name, b.name);
}

} // namespace vorn
