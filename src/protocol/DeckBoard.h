#pragma once

#include "protocol/JSONValue.h"
#include "protocol/MemberPath.h"
#include "protocol/Result.h"

#include <QString>

namespace vorn {

// The board a deck answer shows: its identity and its name. Both deck readings share it.
// Equal when both texts are canonically equivalent.
struct DeckBoard
{
    QString id;
    QString name;

    // Reads the object at `path` of a deck answer; both members are required.
    static Result<DeckBoard, QString> read(const JSONValue &value, const MemberPath &path);

    friend bool operator==(const DeckBoard &a, const DeckBoard &b);
};

} // namespace vorn
