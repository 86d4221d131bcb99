/*
 * Reads, writes and hashes the presentation hints of a records type. Each struct lists its members
 * once and the shared record functions walk that list, the look reaching its nested parts through
 * their own `fromJSON`, `toJSON` and `hash`. Slots are the exception on reading: they go through
 * `readSlot`, so a malformed slot becomes none, whereas a wrong type elsewhere fails the look.
 */
#include "definitions/RecordsLook.h"

#include "definitions/RecordMembers.h"

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// A slot is one text or a list of texts; anything else is no slot rather than a failure.
std::optional<std::vector<QString>> readSlot(const JSONValue &json)
{
    if (std::optional<QString> text = json.string())
        return std::vector<QString> { *std::move(text) };
    const JSONValue::Array *items = json.array();
    if (!items)
        return std::nullopt;
    std::vector<QString> texts;
    for (const JSONValue &item : *items) {
        std::optional<QString> text = item.string();
        // One item that isn't a text discards the whole list, not just that item. An empty array
        // passes and gives an empty list, which is distinct from none.
        if (!text)
            return std::nullopt;
        texts.push_back(*std::move(text));
    }
    return texts;
}

} // namespace

template <typename Self, typename Visit> void RecordsLook::Slots::members(Self &self, Visit visit)
{
    visit(u"headline"_s, self.headline);
    visit(u"badge"_s, self.badge);
    visit(u"subtitle"_s, self.subtitle);
    visit(u"number"_s, self.number);
    visit(u"pills"_s, self.pills);
    visit(u"stars"_s, self.stars);
    visit(u"meta"_s, self.meta);
    visit(u"summary"_s, self.summary);
    visit(u"image"_s, self.image);
    visit(u"date"_s, self.date);
}

Result<RecordsLook::Slots, QString> RecordsLook::Slots::fromJSON(
    const JSONValue &json, const MemberPath &path)
{
    KeyedReader in(json, path);
    Slots slots;
    // Walks the slots directly instead of using the shared read, whose strict text list would
    // reject a lone text. The reader is asked for no member here, so a bad slot can't make
    // `finish` fail.
    members(slots, [&json](const QString &key, std::optional<std::vector<QString>> &slot) {
        slot = readSlot(json[key]);
    });
    return in.finish(std::move(slots));
}

JSONValue RecordsLook::Slots::toJSON() const
{
    // A slot that was read from a lone text is written as a list: "title" comes back as ["title"].
    return members::write(*this);
}

std::size_t RecordsLook::Slots::hash() const
{
    return members::hash(*this);
}

template <typename Self, typename Visit> void RecordsLook::Group::members(Self &self, Visit visit)
{
    // `by` is a plain text and so required; a group without it fails the whole look, not only the
    // group.
    visit(u"by"_s, self.by);
    visit(u"order"_s, self.order);
}

Result<RecordsLook::Group, QString> RecordsLook::Group::fromJSON(
    const JSONValue &json, const MemberPath &path)
{
    return members::read<Group>(json, path);
}

JSONValue RecordsLook::Group::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordsLook::Group::hash() const
{
    return members::hash(*this);
}

template <typename Self, typename Visit> void RecordsLook::Sort::members(Self &self, Visit visit)
{
    visit(u"by"_s, self.by);
    // Accepts any text as direction; no set of names is checked here.
    visit(u"dir"_s, self.dir);
}

Result<RecordsLook::Sort, QString> RecordsLook::Sort::fromJSON(const JSONValue &json, const MemberPath &path)
{
    return members::read<Sort>(json, path);
}

JSONValue RecordsLook::Sort::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordsLook::Sort::hash() const
{
    return members::hash(*this);
}

template <typename Self, typename Visit> void RecordsLook::Total::members(Self &self, Visit visit)
{
    // Only the label is required. Nothing here relates `sum`, `count` and `kind`, so a total may
    // hold several of them or none.
    visit(u"sum"_s, self.sum);
    visit(u"count"_s, self.count);
    visit(u"kind"_s, self.kind);
    visit(u"label"_s, self.label);
}

Result<RecordsLook::Total, QString> RecordsLook::Total::fromJSON(
    const JSONValue &json, const MemberPath &path)
{
    return members::read<Total>(json, path);
}

JSONValue RecordsLook::Total::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordsLook::Total::hash() const
{
    return members::hash(*this);
}

template <typename Self, typename Visit> void RecordsLook::members(Self &self, Visit visit)
{
    visit(u"layout"_s, self.layout);
    visit(u"slots"_s, self.slots);
    visit(u"group"_s, self.group);
    visit(u"sort"_s, self.sort);
    visit(u"total"_s, self.total);
    visit(u"thumb"_s, self.thumb);
    // Read as a list of lists, with each widget going through its own strict reader; one widget
    // that fails makes the whole look fail.
    visit(u"dashboard"_s, self.dashboard);
}

Result<RecordsLook, QString> RecordsLook::fromJSON(const JSONValue &json, const MemberPath &path)
{
    return members::read<RecordsLook>(json, path);
}

JSONValue RecordsLook::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordsLook::hash() const
{
    // Nested parts contribute their own `hash()`, and an absent part contributes 0.
    return members::hash(*this);
}

} // namespace vorn
