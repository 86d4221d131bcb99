/*
 * Derives a RecordsType from board documents and compares its fields, variants and options with
 * literals. A document comes from a fixture or from inline text, passes through
 * BoardDefinition::fromJSON inside derived(), and is then inspected with keys() and find(). Two
 * tests work below that path, one on the JSON object of a single field and one on orderedFields.
 * The last test parses for itself because it needs the definition as well as the type derived from
 * it.
 */
#include "DefinitionTestSupport.h"
#include "definitions/BoardDefinition.h"
#include "definitions/FormOrder.h"

#include <QStringList>

using namespace vorn;
using vorn::testing::fixture;
using vorn::testing::parsed;

namespace {

// The fatal gtest checks return without a value and cannot be used in a function that has a
// result, so a failure is recorded here and an empty RecordsType goes back.
RecordsType derived(const JSONValue &document)
{
    const std::optional<BoardDefinition> definition = BoardDefinition::fromJSON(document);
    EXPECT_TRUE(definition.has_value());
    if (!definition || !definition->recordsType) {
        ADD_FAILURE() << "no records type";
        return {};
    }
    return *definition->recordsType;
}

QStringList keys(const std::vector<RecordField> &fields)
{
    QStringList result;
    for (const RecordField &field : fields)
        result.append(field.key);
    return result;
}

// A second overload, because orderedFields works on DefField while the derived type holds
// RecordField.
QStringList keys(const std::vector<DefField> &fields)
{
    QStringList result;
    for (const DefField &field : fields)
        result.append(field.key);
    return result;
}

// The pointer refers to an element of the vector passed in, so the caller has to keep that vector
// alive, as the tests do by holding the RecordsType in a local. A missing key records a failure
// that names it and gives null.
const RecordField *find(const std::vector<RecordField> &fields, const char *key)
{
    for (const RecordField &field : fields) {
        if (field.key == QLatin1String(key))
            return &field;
    }
    ADD_FAILURE() << "no field " << key;
    return nullptr;
}

} // namespace

TEST(RecordsTypeDerivationTest, ABoardWithoutRecordsHasOnlyAnEmptyFieldList)
{
    // The values below belong to this fixture, so editing it means editing them too.
    const RecordsType type = derived(fixture(QStringLiteral("plain.json")));
    EXPECT_EQ(type.id, QStringLiteral("plain-board"));
    EXPECT_EQ(type.version, 3);
    EXPECT_EQ(type.label, QStringLiteral("Household"));
    EXPECT_EQ(type.noun, QStringLiteral("note"));
    EXPECT_EQ(type.icon, QStringLiteral("square.grid.2x2"));
    EXPECT_EQ(type.blurb, QString());
    EXPECT_EQ(type.empty, QString());
    EXPECT_FALSE(type.minApp.has_value());
    EXPECT_FALSE(type.prompts.has_value());
    EXPECT_FALSE(type.look.has_value());
    // The schema is not optional: without records it equals a default-constructed one, so readers
    // need no separate case for its absence.
    EXPECT_EQ(type.records, RecordsSchema {});
    EXPECT_EQ(keys(*type.boardFields),
        (QStringList { QStringLiteral("budget"), QStringLiteral("goal"), QStringLiteral("motto"),
            QStringLiteral("started") }));
    // Money is neither a percent nor stars, so it has no format.
    EXPECT_FALSE(find(*type.boardFields, "budget")->format.has_value());
    EXPECT_EQ(find(*type.boardFields, "goal")->integer, true);
    EXPECT_EQ(find(*type.boardFields, "goal")->max, 50.0);
    EXPECT_EQ(find(*type.boardFields, "started")->type, RecordField::Kind::Date);
}

TEST(RecordsTypeDerivationTest, RecordsFollowTheFormOrderAndLeaveHiddenFieldsOut)
{
    const RecordsType type = derived(fixture(QStringLiteral("records.json")));
    const RecordsSchema &records = type.records;
    // "status" and "title" lead because the form order ranks them; the later keys follow
    // alphabetically.
    EXPECT_EQ(keys(records.fields),
        (QStringList { QStringLiteral("status"), QStringLiteral("title"), QStringLiteral("due"),
            QStringLiteral("photo"), QStringLiteral("priority"), QStringLiteral("progress"),
            QStringLiteral("rating") }));
    EXPECT_EQ(records.media, (std::vector<QString> { QStringLiteral("image") }));
    // Variants are looked up by kind value and have no sequence of their own, so this list keeps
    // the order of the kinds: "shopping" comes before "pick_up", against the alphabet.
    EXPECT_EQ(records.variantOrder,
        (std::vector<QString> { QStringLiteral("shopping"), QStringLiteral("pick_up") }));
    ASSERT_TRUE(records.variants.has_value());
    const RecordVariant &shopping = records.variants->at(QStringLiteral("shopping"));
    EXPECT_EQ(shopping.label, QStringLiteral("Shopping"));
    EXPECT_FALSE(shopping.icon.has_value());
    EXPECT_EQ(keys(shopping.fields),
        (QStringList { QStringLiteral("cost"), QStringLiteral("items"), QStringLiteral("store") }));
    EXPECT_EQ(records.variants->at(QStringLiteral("pick_up")).label, QStringLiteral("Pick_Up"));

    // "required" only on kind fields named by their kind; the records' own list gives nothing.
    EXPECT_EQ(find(shopping.fields, "store")->required, true);
    EXPECT_FALSE(find(shopping.fields, "cost")->required.has_value());
    EXPECT_FALSE(find(records.fields, "title")->required.has_value());
    // Both kinds have a "store" field, but only shopping requires it: the flag is set per kind and
    // does not carry over to a field with the same key.
    EXPECT_FALSE(find(records.variants->at(QStringLiteral("pick_up")).fields, "store")->required.has_value());

    EXPECT_EQ(find(records.fields, "progress")->format, RecordFormat::percent());
    EXPECT_EQ(find(records.fields, "rating")->format, RecordFormat::stars());
    EXPECT_EQ(find(records.fields, "photo")->type, RecordField::Kind::Text);
    EXPECT_EQ(find(shopping.fields, "items")->type, RecordField::Kind::Text);
    // Duration is a field type of its own here, so unlike percent and stars it leaves the format
    // unset.
    const RecordField *minutes = find(records.variants->at(QStringLiteral("pick_up")).fields, "minutes");
    EXPECT_EQ(minutes->type, RecordField::Kind::Duration);
    EXPECT_FALSE(minutes->format.has_value());
    EXPECT_EQ(find(records.variants->at(QStringLiteral("pick_up")).fields, "place")->type,
        RecordField::Kind::Location);

    const RecordField *status = find(records.fields, "status");
    ASSERT_TRUE(status->options.has_value());
    EXPECT_EQ(status->options->size(), 4u);
    // An option keeps just its value and label.
    EXPECT_EQ(status->options->front(), (RecordOption { QStringLiteral("todo"), QStringLiteral("To do") }));
}

// Whole objects are compared, so a surplus member fails as much as a missing one, and unset
// members are left out, not written as null. In the first row the unit wins over percent and
// currency, giving {"unit": "kg"}. "x-hidden" does not stop a field from producing its object;
// hidden fields are left out when the lists are built. An empty option list is still written.
TEST(RecordsTypeDerivationTest, FieldObjectsCarryOnlyWhatTheRecordsTypeKnows)
{
    struct Case
    {
        const char *schema;
        const char *object;
    };
    const Case cases[] = {
        { R"({"type": "number", "x-unit": "kg", "x-display": "percent", "x-currency": "EUR", "minimum": 1.5})",
            R"({"key": "f", "label": "f", "type": "number", "min": 1.5, "format": {"unit": "kg"}})" },
        { R"({"type": "integer", "x-display": "percent", "maximum": 100})",
            R"({"key": "f", "label": "f", "type": "number", "integer": true, "max": 100, "format": "percent"})" },
        { R"({"type": "integer", "x-display": "duration"})",
            R"({"key": "f", "label": "f", "type": "duration", "integer": true})" },
        { R"({"type": "string", "x-multiline": true, "maxLength": 9, "x-hidden": true, "x-ask": true, "title": "F"})",
            R"({"key": "f", "label": "F", "type": "text", "multiline": true})" },
        { R"({"enum": []})", R"({"key": "f", "label": "f", "type": "choice", "options": []})" },
        { R"({"oneOf": [{"const": "a", "x-tone": "red", "x-done": true}]})",
            R"({"key": "f", "label": "f", "type": "choice", "options": [{"value": "a", "label": "a"}]})" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            DefField::fromSchema(QStringLiteral("f"), parsed(c.schema)).recordFieldJSON(), parsed(c.object))
            << c.schema;

    // These types have no counterpart in the records type and fall back to "text".
    for (const char *type :
        { R"({"type": "string", "format": "time"})", R"({"type": "string", "format": "uri"})",
            R"({"type": "array", "items": {"$ref": "vorn:checklist-item"}})",
            R"({"type": "array", "items": {"$ref": "vorn:ingredient"}})", R"({"$ref": "vorn:image"})" }) {
        EXPECT_EQ(
            DefField::fromSchema(QStringLiteral("f"), parsed(type)).recordFieldJSON()[QStringLiteral("type")],
            JSONValue(QStringLiteral("text")))
            << type;
    }
}

TEST(RecordsTypeDerivationTest, FormOrderRanksListedKeysFirst)
{
    const JSONValue properties = parsed(R"({"a": {}, "b": {}, "c": {}})");
    const std::vector<DefField> fields = DefModel::fields(&properties);
    struct Case
    {
        std::vector<QString> order;
        QStringList expected;
    };
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
    // Listed keys come first in the order of the list, and unlisted ones follow in input order. In
    // the last row "c" takes rank 0 from its first mention, "zz" names no field and is skipped,
    // "a" has rank 2 and "b" is unlisted, which gives c, a, b. If the second "c" counted, "a"
    // would lead.
    const Case cases[] = {
        { {}, { a, b, c } },
        { { b, a }, { b, a, c } },
        { { c, QStringLiteral("zz"), a, c }, { c, a, b } },
    };
    for (const Case &test : cases)
        EXPECT_EQ(keys(orderedFields(fields, test.order)), test.expected);

    // Fields that share a key keep their input order.
    std::vector<DefField> twins = fields;
    // The keys are now a, b, a. Both "a" fields get the same rank and move ahead of "b", so the
    // second one lands at index 1; an unstable sort could swap the two.
    twins[2].key = a;
    twins[2].title = QStringLiteral("second a");
    const std::vector<DefField> ordered = orderedFields(twins, { a });
    EXPECT_EQ(ordered[1].title, QStringLiteral("second a"));
}

TEST(RecordsTypeDerivationTest, FormOrderComesOnlyFromAnOrderArray)
{
    // Each row's text replaces %1. "h" is hidden, so it stays out of the board fields even when
    // the order lists it.
    const char *base
        = R"({"data": {"board": {"properties": {"a": {}, "b": {}, "c": {}, "h": {"x-hidden": true}}}},
                           "views": {"form": %1}})";
    struct Case
    {
        const char *form;
        QStringList expected;
    };
    // In the first row 7 is not a string and is skipped, "h" is dropped as hidden, and the
    // unlisted "c" goes last. The other rows have no usable order array, so the fields stay
    // alphabetical.
    const Case cases[] = {
        { R"({"order": ["b", 7, "h", "a"]})",
            { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c") } },
        { R"({"order": "b"})", { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } },
        { R"([{"order": ["c"]}])", { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } },
        { "null", { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } },
    };
    for (const Case &c : cases) {
        // The bytes are held in a local because constData points into them and has to stay valid
        // while the text is parsed.
        const QByteArray text = QString::fromUtf8(base).arg(QString::fromUtf8(c.form)).toUtf8();
        EXPECT_EQ(keys(*derived(parsed(text.constData())).boardFields), c.expected) << c.form;
    }
}

TEST(RecordsTypeDerivationTest, KindsWithoutVariantsAndSharedValues)
{
    const RecordsType plainRecords = derived(parsed(R"({"data": {"records": {"properties": {"t": {}}}}})"));
    // Without kinds or media these members are absent, not empty.
    EXPECT_FALSE(plainRecords.records.variants.has_value());
    EXPECT_FALSE(plainRecords.records.variantOrder.has_value());
    EXPECT_FALSE(plainRecords.records.media.has_value());

    // Two kinds with one value still give a records type; the order lists the value per kind.
    const RecordsType twins = derived(parsed(R"({"data": {"records": {"oneOf": [
        {"title": "First", "properties": {"kind": {"const": "k"}}},
        {"title": "Second", "properties": {"kind": {"const": "k"}}}]}}})"));
    // The first kind takes the entry for "k" and the second does not overwrite it, so variantOrder
    // can be longer than variants.
    EXPECT_EQ(twins.records.variants->size(), 1u);
    EXPECT_EQ(twins.records.variants->at(QStringLiteral("k")).label, QStringLiteral("First"));
    EXPECT_EQ(
        twins.records.variantOrder, (std::vector<QString> { QStringLiteral("k"), QStringLiteral("k") }));
}

// 9.2e18 lies just below the 64-bit signed maximum of about 9.22e18, and 4503599627370497 is 2^52
// + 1, which changes if fewer than its 16 digits are kept. The derived version is compared with
// the definition's own, so this shows that the derivation leaves the number alone.
TEST(RecordsTypeDerivationTest, LargeVersionsSurviveTheRoundTrip)
{
    for (const char *version : { "9.2e18", "-9.2e18", "4503599627370497", "-1" }) {
        const std::string text = std::string(R"({"data": {}, "version": )") + version + "}";
        const std::optional<BoardDefinition> definition = BoardDefinition::fromJSON(parsed(text.c_str()));
        ASSERT_TRUE(definition && definition->recordsType) << version;
        EXPECT_EQ(definition->recordsType->version, definition->version) << version;
    }
}
