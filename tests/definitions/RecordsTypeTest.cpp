/*
 * Checks how record type documents are read from JSON and written back. One helper wraps a
 * complete document around a records value, the other a number field around a format value, so
 * each case spells out just the piece it is about. After a full round trip, the tests tell apart
 * three fates of a wrong piece: it fails the whole document, it is dropped on its own, or it is
 * read as something else.
 */
#include "definitions/RecordsType.h"

#include "DefinitionTestSupport.h"

using namespace vorn;
using vorn::testing::parsed;

namespace {

// Splices raw JSON into a document whose other members are valid. The records value comes last and
// extra follows it, so extra has to start with a comma: {} and , "minApp": 3 end up as "records":
// {}, "minApp": 3}.
Result<RecordsType, QString> readType(const std::string &records, const std::string &extra = {})
{
    const std::string text = R"({"id": "b", "version": 2, "label": "B", "noun": "n", "icon": "i", "blurb": "",
        "empty": "", "records": )"
        + records + extra + "}";
    return RecordsType::fromJSON(parsed(text.c_str()));
}

// No format and an unreadable field both come back empty. The expectation inside fails on the
// second, so a case expecting no format can't pass on a broken read.
std::optional<RecordFormat> formatOf(const char *format)
{
    const std::string field
        = std::string(R"({"key": "k", "label": "K", "type": "number", "format": )") + format + "}";
    Result<RecordField, QString> read = RecordField::fromJSON(parsed(field.c_str()));
    EXPECT_TRUE(read.ok()) << format;
    return read.ok() ? read->format : std::nullopt;
}

} // namespace

TEST(RecordsTypeTest, WritesAndReadsBackAFullDocument)
{
    // Written in the shape the writer gives, or the comparison below would fail: slots are lists
    // even with one entry, since a single text comes back as a list. The option done has no label
    // and the second dashboard row is empty; both have to survive as they are.
    const JSONValue document = parsed(R"({
        "id": "errands", "version": 4, "minApp": "2.1", "label": "Errands", "noun": "errand", "icon": "cart",
        "blurb": "Things to do", "empty": "Nothing yet", "prompts": ["Add milk"],
        "board_fields": [{"key": "goal", "label": "Goal", "type": "number", "integer": true, "min": 0, "max": 9}],
        "records": {
            "fields": [{"key": "status", "label": "Status", "type": "choice",
                        "options": [{"value": "todo", "label": "To do"}, {"value": "done"}],
                        "format": {"unit": "kg"}, "multiline": false, "required": true}],
            "variants": {"shop": {"label": "Shop", "icon": "bag", "fields": []}},
            "media": ["image"]},
        "look": {
            "layout": "grid", "thumb": "photo",
            "slots": {"headline": ["title"], "badge": ["status", "due"]},
            "group": {"by": "status", "order": ["todo", "done"]},
            "sort": {"by": "due", "dir": "asc"},
            "total": {"sum": "cost", "count": true, "kind": "shop", "label": "Total"},
            "dashboard": [[{"widget": "metric", "sum": "cost", "count": false, "period": "week", "goal": "goal",
                            "label": "Spent", "kind": "shop", "by": "store", "bucket": "day", "range": "30d",
                            "ago": true, "series": [{"field": "cost", "agg": "sum", "label": "Cost", "kind": "shop"}]}],
                          []]}})");
    Result<RecordsType, QString> read = RecordsType::fromJSON(document);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(read->version, 4);
    EXPECT_EQ(read->records.variantOrder, (std::vector<QString> { QStringLiteral("shop") }));
    ASSERT_TRUE(read->look.has_value());
    EXPECT_EQ(read->look->dashboard->size(), 2u);
    EXPECT_EQ(read->records.fields.front().format, RecordFormat::withUnit(QStringLiteral("kg")));

    // Everything survives writing; the variant order is the reader's own and is not written.
    const JSONValue written = read->toJSON();
    EXPECT_EQ(written, document);
    EXPECT_EQ(written[QStringLiteral("records")].find(QStringLiteral("variantOrder")), nullptr);
    Result<RecordsType, QString> again = RecordsType::fromJSON(written);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *read);
    EXPECT_EQ(again->hash(), read->hash());

    // A change at the deepest level, one series within a widget within a row, has to reach both
    // the comparison and the hash.
    RecordsType changed = *read;
    changed.look->dashboard->front().front().series->front().agg = QStringLiteral("mean");
    EXPECT_NE(changed, *read);
    EXPECT_NE(changed.hash(), read->hash());
}

TEST(RecordsTypeTest, ReadsVariantsEntryByEntry)
{
    // Each variant stands or falls alone: y has no label and z has a field with a number as its
    // key, so both are left out, while x is kept and is the one name in the order.
    Result<RecordsType, QString> partial = readType(R"({"variants": {
        "x": {"label": "X", "fields": []}, "y": {"fields": []}, "z": {"label": "Z", "fields": [{"key": 1}]}}})");
    ASSERT_TRUE(partial.ok());
    ASSERT_TRUE(partial->records.variants.has_value());
    EXPECT_EQ(partial->records.variants->size(), 1u);
    EXPECT_TRUE(partial->records.variants->contains(QStringLiteral("x")));
    EXPECT_EQ(partial->records.variantOrder, (std::vector<QString> { QStringLiteral("x") }));

    // An order given by the document is ignored: without variants there is none.
    Result<RecordsType, QString> none = readType(R"({"variantOrder": ["q"]})");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->records.variants.has_value());
    EXPECT_FALSE(none->records.variantOrder.has_value());
    EXPECT_TRUE(none->records.fields.empty());

    // Null is refused for variants but accepted for fields; a container of the wrong kind fails
    // for both.
    EXPECT_FALSE(readType(R"({"variants": null})").ok());
    EXPECT_FALSE(readType(R"({"variants": []})").ok());
    EXPECT_TRUE(readType(R"({"fields": null})").ok());
    EXPECT_FALSE(readType(R"({"fields": {}})").ok());
}

TEST(RecordsTypeTest, FailsWholeOnAWrongRequiredOrOptionalMember)
{
    struct Case
    {
        const char *records;
        const char *extra;
        bool ok;
    };
    // A fault deep inside is not contained: one number among the prompts or a sort without its by
    // fails the document. Null passes for the optional members tried here.
    const Case cases[] = {
        { "{}", "", true },
        { "{}", R"(, "minApp": null, "look": null, "prompts": null)", true },
        { "{}", R"(, "minApp": 3)", false },
        { "{}", R"(, "prompts": ["a", 1])", false },
        { "{}", R"(, "look": {"slots": "title"})", false },
        { "{}", R"(, "look": {"sort": {"dir": "asc"}})", false },
        { "{}", R"(, "look": {"total": {"sum": "cost"}})", false },
        { "{}", R"(, "look": {"dashboard": [{"widget": "x"}]})", false },
        { "{}", R"(, "board_fields": [{"key": "k", "label": "K", "type": 3}])", false },
        { "{}", R"(, "board_fields": [{"key": "k", "label": "K", "type": "time"}])", true },
        { "{}", R"(, "board_fields": [{"key": "k", "label": "K", "type": "text", "min": "1"}])", false },
        { "{}",
            R"(, "board_fields": [{"key": "k", "label": "K", "type": "text", "options": [{"label": "x"}]}])",
            false },
        { R"({"fields": [{"key": "k", "label": "K", "type": "text", "required": "yes"}]})", "", false },
        { "[]", "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(readType(c.records, c.extra).ok(), c.ok) << c.records << c.extra;

    // An unknown field type is read as text, which is why its row in the table passes.
    Result<RecordsType, QString> time
        = readType("{}", R"(, "board_fields": [{"key": "k", "label": "K", "type": "time"}])");
    EXPECT_EQ(time->boardFields->front().type, RecordField::Kind::Text);
}

TEST(RecordsTypeTest, VersionMustBeAWholeNumberThatFits)
{
    struct Case
    {
        const char *version;
        bool ok;
    };
    // The value counts, not the spelling: 2.0 is whole and reads, 2.5 is not, and 1e300 is whole
    // but too large. A quoted 2 is text and fails.
    const Case cases[] = { { "2", true }, { "2.0", true }, { "-7", true }, { "2.5", false },
        { "1e300", false }, { "\"2\"", false }, { "null", false } };
    for (const Case &c : cases) {
        const std::string text
            = std::string(R"({"id": "b", "label": "B", "noun": "n", "icon": "i", "blurb": "",
            "empty": "", "records": {}, "version": )")
            + c.version + "}";
        EXPECT_EQ(RecordsType::fromJSON(parsed(text.c_str())).ok(), c.ok) << c.version;
    }
}

TEST(RecordsTypeTest, FormatReadingNeverFails)
{
    struct Case
    {
        const char *format;
        std::optional<RecordFormat> expected;
    };
    // Null means no format, and the values that are not recognised become other. The text kg alone
    // is not a unit; it takes the object. There an unknown note does no harm, but places turns the
    // whole format into other.
    const Case cases[] = {
        { R"("stars")", RecordFormat::stars() },
        { R"("percent")", RecordFormat::percent() },
        { R"("minutes")", RecordFormat::minutes() },
        { R"("kg")", RecordFormat::other() },
        { R"({"unit": "kg"})", RecordFormat::withUnit(QStringLiteral("kg")) },
        { R"({"unit": "kg", "note": "x"})", RecordFormat::withUnit(QStringLiteral("kg")) },
        { R"({"unit": 3})", RecordFormat::other() },
        { R"({"unit": "kg", "places": 2})", RecordFormat::other() },
        { R"({})", RecordFormat::other() },
        { "7", RecordFormat::other() },
        { "true", RecordFormat::other() },
        { R"(["stars"])", RecordFormat::other() },
        { "null", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatOf(c.format), c.expected) << c.format;

    // `other` is written as null, which reads back as no format at all.
    RecordField field;
    field.key = QStringLiteral("k");
    field.label = QStringLiteral("K");
    field.format = RecordFormat::other();
    Result<RecordField, QString> back = RecordField::fromJSON(field.toJSON());
    ASSERT_TRUE(back.ok());
    EXPECT_FALSE(back->format.has_value());
}

TEST(RecordsTypeTest, SlotsAcceptOneTextOrAListOfTexts)
{
    // Each slot is judged alone, and a list with one wrong entry is dropped entirely: subtitle
    // does not keep its a. An empty list stays an empty list, unlike a slot left out. The leniency
    // ends at slots itself, which fails the document when it is a plain text.
    Result<RecordsType, QString> read = readType("{}", R"(, "look": {"slots": {
        "headline": "title", "badge": ["a", "b"], "subtitle": ["a", 1], "number": 3, "pills": null,
        "stars": {"a": "b"}, "meta": []}})");
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const RecordsLook::Slots &slots = *read->look->slots;
    EXPECT_EQ(slots.headline, (std::vector<QString> { QStringLiteral("title") }));
    EXPECT_EQ(slots.badge, (std::vector<QString> { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_FALSE(slots.subtitle.has_value());
    EXPECT_FALSE(slots.number.has_value());
    EXPECT_FALSE(slots.pills.has_value());
    EXPECT_FALSE(slots.stars.has_value());
    EXPECT_EQ(slots.meta, std::vector<QString> {});
    EXPECT_FALSE(slots.date.has_value());
    // Written back, the single text becomes a list of one.
    EXPECT_EQ(slots.toJSON(), parsed(R"({"headline": ["title"], "badge": ["a", "b"], "meta": []})"));
}
