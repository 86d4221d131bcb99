#include "definitions/RecordsType.h"

#include "definitions/RecordMembers.h"

namespace vorn {

using namespace Qt::StringLiterals;

template <typename Self, typename Visit> void RecordVariant::members(Self &self, Visit visit)
{
    visit(u"label"_s, self.label);
    visit(u"icon"_s, self.icon);
    visit(u"fields"_s, self.fields);
}

Result<RecordVariant, QString> RecordVariant::fromJSON(const JSONValue &json, const MemberPath &path)
{
    return members::read<RecordVariant>(json, path);
}

JSONValue RecordVariant::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordVariant::hash() const
{
    return members::hash(*this);
}

// The variants are written as an object of variants; the variant order is the reader's own and
// is neither read nor written, but it takes part in equality and so in the hash.
template <typename Self, typename Visit> void RecordsSchema::members(Self &self, Visit visit)
{
    visit(u"fields"_s, self.fields);
    visit(u"variants"_s, self.variants);
    visit(u"media"_s, self.media);
}

namespace {

// Unlike other optional members, a null "variants" is not the same as an absent one. A variant
// that does not read is left out; the others still count.
void readVariants(KeyedReader &in, const JSONValue &json, const QString &key, RecordsSchema &schema)
{
    const JSONValue *variants = json.find(key);
    if (!variants)
        return;
    const JSONValue::Object *entries = variants->object();
    if (!entries) {
        in.fail(u'"' + key + u"\" is not an object."_s);
        return;
    }
    schema.variants.emplace();
    schema.variantOrder.emplace();
    for (const auto &[name, value] : *entries) {
        Result<RecordVariant, QString> variant = RecordVariant::fromJSON(value);
        if (!variant)
            continue;
        schema.variants->insert_or_assign(name, std::move(variant).value());
        schema.variantOrder->push_back(name);
    }
}

} // namespace

Result<RecordsSchema, QString> RecordsSchema::fromJSON(const JSONValue &json, const MemberPath &path)
{
    KeyedReader in(json, path);
    RecordsSchema schema;
    members(schema, [&](const QString &key, auto &member) {
        using Member = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<Member, std::vector<RecordField>>)
            member = in.optionalList(key, &RecordField::fromJSON).value_or(Member {}); // absent: none
        else if constexpr (std::is_same_v<Member, decltype(schema.variants)>)
            readVariants(in, json, key, schema);
        else
            members::readMember(in, key, member);
    });
    return in.finish(std::move(schema));
}

JSONValue RecordsSchema::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordsSchema::hash() const
{
    return hashing::combine(members::hash(*this), hashing::of(variantOrder));
}

template <typename Self, typename Visit> void RecordsType::members(Self &self, Visit visit)
{
    visit(u"id"_s, self.id);
    visit(u"version"_s, self.version);
    visit(u"minApp"_s, self.minApp);
    visit(u"label"_s, self.label);
    visit(u"noun"_s, self.noun);
    visit(u"icon"_s, self.icon);
    visit(u"blurb"_s, self.blurb);
    visit(u"empty"_s, self.empty);
    visit(u"prompts"_s, self.prompts);
    visit(u"board_fields"_s, self.boardFields);
    visit(u"records"_s, self.records);
    visit(u"look"_s, self.look);
}

Result<RecordsType, QString> RecordsType::fromJSON(const JSONValue &json, const MemberPath &path)
{
    return members::read<RecordsType>(json, path);
}

JSONValue RecordsType::toJSON() const
{
    return members::write(*this);
}

std::size_t RecordsType::hash() const
{
    return members::hash(*this);
}

} // namespace vorn
