/*
 * Turns JSON schema text into DefField, DefKind and DefModel values and compares them with
 * literals. Each test parses a raw string, passes the value to a fromSchema or fromData factory or
 * to DefModel::fields, and reads the members of the result. The helpers in the unnamed namespace
 * shorten that path: two build a field or a model from text, two reduce a result to a list of keys
 * or titles, so that one comparison covers content and order together. The tests share no state
 * and can run in any order. Table rows are streamed into the failure message, because a loop would
 * otherwise hide which row failed.
 */
#include "definitions/DefModel.h"

#include "DefinitionBuilders.h"
#include "DefinitionTestSupport.h"

#include <QStringList>

using namespace vorn;
using vorn::testing::parsed;

namespace {

// The key is fixed at "f", which is also the title a field gets when its schema has no "title";
// EachRuleReadsOnlyItsOwnMembers relies on that.
DefField fieldOf(const char *schema)
{
    return DefField::fromSchema(QStringLiteral("f"), parsed(schema));
}

// Order and repeated keys are kept, so comparing with a literal list also checks sorting and
// duplicates.
QStringList keys(const std::vector<DefField> &fields)
{
    QStringList result;
    for (const DefField &field : fields)
        result.append(field.key);
    return result;
}

// An absent option list gives the same empty result as a present, empty one, so a test that cares
// about the difference has to look at options itself.
QStringList titles(const std::optional<std::vector<DefOption>> &options)
{
    QStringList result;
    // value_or returns a temporary vector, which the range-for keeps alive until the loop ends.
    for (const DefOption &option : options.value_or(std::vector<DefOption> {}))
        result.append(option.title);
    return result;
}

// The text is what a board document holds under "data": "board", "records" and "notes" sit at its
// top level.
DefModel model(const char *data)
{
    return DefModel::fromData(parsed(data));
}

} // namespace

TEST(DefModelTest, PropertiesSortByCodePointsOfTheirComposedKeys)
{
    // Only members whose value is an object become fields, so "c" (true) and "d" (text) drop out.
    // "B" is U+0042 and comes before "a" at U+0061, which a case-insensitive sort would not give.
    const JSONValue properties = parsed(R"({"b": {}, "a": {}, "B": {}, "c": true, "d": "text"})");
    EXPECT_EQ(keys(DefModel::fields(&properties)),
        (QStringList { QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b") }));

    // A decomposed "é" sorts as the composed one, after "f"; a character beyond the BMP sorts
    // after U+FF21 although its first UTF-16 unit is smaller.
    const JSONValue unicode
        = parsed(R"({"e\u0301x": {}, "f": {}, "\u00e9": {}, "\ud83d\ude00": {}, "\uff21": {}})");
    // The decomposed key composes to U+00E9 followed by "x", so it lands right after the bare
    // U+00E9; uncomposed it would start with "e" and come before "f". The expected list still
    // spells it decomposed: composition affects the order only, and the stored key stays as
    // written.
    const QStringList sorted = keys(DefModel::fields(&unicode));
    EXPECT_EQ(sorted,
        (QStringList { QStringLiteral("f"), QString::fromUtf8("\u00e9"), QString::fromUtf8("e\u0301x"),
            QString::fromUtf8("\uff21"), QString::fromUtf8("\U0001F600") }));

    // A null pointer and a value that is not an object both count as no properties and give an
    // empty list.
    EXPECT_TRUE(DefModel::fields(nullptr).empty());
    const JSONValue notObject = parsed("[{}]");
    EXPECT_TRUE(DefModel::fields(&notObject).empty());
    // The second argument names keys to leave out; the remaining fields keep their sorted order.
    EXPECT_EQ(keys(DefModel::fields(&properties, { QStringLiteral("a") })),
        (QStringList { QStringLiteral("B"), QStringLiteral("b") }));
}

// Several rows set rules against each other to fix their precedence: a known "$ref" beats "enum"
// and "type", an "enum" or "oneOf" array beats "type", and only then do "type" and its "format",
// "x-display" or "items" decide. A member of the wrong JSON type is passed over, so {"$ref": 3,
// "type": "boolean"} is Boolean. With no match the result is Text, or List for an array and Number
// for a number.
TEST(DefModelTest, TheFirstMatchingRuleDecidesTheFieldType)
{
    struct Case
    {
        const char *schema;
        DefFieldType type;
    };
    // An empty "oneOf" still makes a Choice, since being an array is what counts. Names match by
    // exact case, so "Duration" leaves a plain Number. "items" has to be an object: the array form
    // with an ingredient inside stays a List.
    const Case cases[] = {
        { R"({"$ref": "vorn:image", "type": "array", "enum": ["a"]})", DefFieldType::Image },
        { R"({"$ref": "vorn:place"})", DefFieldType::Location },
        { R"({"$ref": 3, "type": "boolean"})", DefFieldType::Boolean },
        { R"({"type": "string", "enum": ["a"], "oneOf": [{"const": "b"}]})", DefFieldType::Choice },
        { R"({"type": "number", "oneOf": []})", DefFieldType::Choice },
        { R"({"enum": "a", "type": "boolean"})", DefFieldType::Boolean },
        { R"({})", DefFieldType::Text },
        { R"({"type": ["string"]})", DefFieldType::Text },
        { R"({"type": "string", "format": "date"})", DefFieldType::Date },
        { R"({"type": "string", "format": "date-time", "maxLength": 4})", DefFieldType::Datetime },
        { R"({"type": "string", "format": "time"})", DefFieldType::Time },
        { R"({"type": "string", "format": "uri"})", DefFieldType::Url },
        { R"({"type": "string", "format": "email"})", DefFieldType::Text },
        { R"({"type": "number"})", DefFieldType::Number },
        { R"({"type": "integer", "x-display": "duration"})", DefFieldType::Duration },
        { R"({"type": "number", "x-display": "Duration"})", DefFieldType::Number },
        { R"({"type": "boolean"})", DefFieldType::Boolean },
        { R"({"type": "array", "items": {"$ref": "vorn:checklist-item"}})", DefFieldType::Checklist },
        { R"({"type": "array", "items": {"$ref": "vorn:ingredient"}})", DefFieldType::Ingredients },
        { R"({"type": "array", "items": {"$ref": "vorn:other"}})", DefFieldType::List },
        { R"({"type": "array", "items": [{"$ref": "vorn:ingredient"}]})", DefFieldType::List },
        { R"({"type": "array"})", DefFieldType::List },
        { R"({"type": "object"})", DefFieldType::Text },
    };
    for (const Case &c : cases)
        EXPECT_EQ(rawValue(fieldOf(c.schema).type), rawValue(c.type)) << c.schema;
}

// The type is settled first and then decides which other members are read; the rest keep their
// defaults even when the schema gives them valid values.
TEST(DefModelTest, EachRuleReadsOnlyItsOwnMembers)
{
    // A minimum of 0 must stay distinct from no minimum, which is why the limits are optionals. A
    // duration counts as numeric although it has a type of its own.
    const DefField duration
        = fieldOf(R"({"type": "integer", "minimum": 0, "x-display": "duration", "x-unit": "h"})");
    EXPECT_TRUE(duration.integer);
    EXPECT_EQ(duration.minimum, 0.0);
    EXPECT_FALSE(duration.maximum.has_value());
    EXPECT_EQ(duration.unit, QStringLiteral("h"));
    EXPECT_TRUE(duration.isNumeric());

    const DefField percent
        = fieldOf(R"({"type": "number", "x-display": "percent", "x-currency": "EUR", "maximum": "9"})");
    // "maximum" is the string "9" here. It is not converted to a number but treated as absent,
    // while the members around it are still read.
    EXPECT_FALSE(percent.integer);
    EXPECT_EQ(percent.display, QStringLiteral("percent"));
    EXPECT_EQ(percent.currency, QStringLiteral("EUR"));
    EXPECT_FALSE(percent.maximum.has_value());

    const DefField text
        = fieldOf(R"({"type": "string", "maxLength": 80.7, "x-multiline": true, "title": "Notes"})");
    // The fraction is cut off, so 80.7 gives 80, not 81.
    EXPECT_EQ(text.maxLength, 80);
    EXPECT_TRUE(text.multiline);
    EXPECT_EQ(text.title, QStringLiteral("Notes"));
    EXPECT_FALSE(text.isNumeric());

    // Number members on a text field, and text members on a date field, are not read.
    const DefField plain
        = fieldOf(R"({"type": "string", "minimum": 1, "x-unit": "kg", "x-multiline": "true"})");
    EXPECT_FALSE(plain.minimum.has_value());
    EXPECT_FALSE(plain.unit.has_value());
    EXPECT_FALSE(plain.multiline);
    // With no "title" in the schema the key serves as the title, unchanged and not capitalised.
    EXPECT_EQ(plain.title, QStringLiteral("f"));
    const DefField date
        = fieldOf(R"({"type": "string", "format": "date-time", "maxLength": 4, "x-multiline": true})");
    EXPECT_FALSE(date.maxLength.has_value());
    EXPECT_FALSE(date.multiline);

    // Only the JSON value true sets a flag.
    const DefField flags = fieldOf(R"({"x-hidden": "true", "x-ask": 1})");
    EXPECT_FALSE(flags.hidden);
    EXPECT_FALSE(flags.ask);
    EXPECT_TRUE(fieldOf(R"({"x-hidden": true, "x-ask": true})").hidden);
}

// Fractions are cut toward zero, so -3.5 gives -3 and not -4; zero and negative lengths are kept
// as read. 1e19 lies above the qint64 maximum of about 9.22e18, and casting such a double is
// undefined behaviour in C++, so the value has to be rejected before the cast.
TEST(DefModelTest, MaxLengthOutOfRangeCountsAsAbsent)
{
    struct Case
    {
        const char *maxLength;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        { "80.7", 80 },
        { "-3.5", -3 },
        { "0", 0 },
        { "1e19", std::nullopt },
        { "-1e300", std::nullopt },
        { "\"80\"", std::nullopt },
    };
    for (const Case &c : cases) {
        // The row is spliced in as raw JSON, so "1e19" reaches the parser in that spelling and the
        // row with inner quotes becomes a JSON string.
        const std::string schema = std::string(R"({"type": "string", "maxLength": )") + c.maxLength + "}";
        EXPECT_EQ(fieldOf(schema.c_str()).maxLength, c.expected) << c.maxLength;
    }
}

// The two sources title their options differently: "enum" values are turned into readable text,
// while "oneOf" entries carry their own title or show the value as it is.
TEST(DefModelTest, ChoiceOptionsFromEnumAndOneOf)
{
    const DefField fromEnum
        = fieldOf(R"({"type": "string", "enum": ["in_progress", "done", 3, "élan_vital", "_x", ""]})");
    ASSERT_TRUE(fromEnum.options.has_value());
    // Underscores become spaces and only the first character is upper-cased: "in_progress" gives
    // "In progress". In "_x" the first character is the underscore, so the "x" stays lower-case.
    // The number 3 is not a string and yields no option.
    EXPECT_EQ(titles(fromEnum.options),
        (QStringList { QStringLiteral("In progress"), QStringLiteral("Done"), QString::fromUtf8("Élan vital"),
            QStringLiteral(" x"), QString() }));
    // Only the title is reworked; the value stays as written, since lookups compare against it.
    EXPECT_EQ(fromEnum.options->front().value, QStringLiteral("in_progress"));
    EXPECT_EQ(fromEnum.options->front(), test::option("in_progress", "In progress"));
    // "ß" upper-cases to two letters.
    EXPECT_EQ(titles(fieldOf(R"({"enum": ["ßa"]})").options), (QStringList { QStringLiteral("SSa") }));
    // An empty "enum" gives a list that is present and empty, not an absent one, so the field
    // still counts as having options.
    EXPECT_EQ(fieldOf(R"({"enum": []})").options, std::vector<DefOption> {});

    // An entry has to be an object with a string "const". Of the six entries the number const, the
    // missing const and the loose string are dropped, which leaves three. In "odd", "x-done" is
    // text and "x-tone" a number, so both are ignored and the option equals a plain one.
    const DefField fromOneOf = fieldOf(R"({"oneOf": [
        {"const": "todo"},
        {"const": "done", "title": "Finished", "x-tone": "green", "x-done": true, "x-quiet": true, "x-action": "archive"},
        {"const": 1}, {"title": "no const"}, "loose",
        {"const": "odd", "x-done": "yes", "x-tone": 4}]})");
    ASSERT_TRUE(fromOneOf.options.has_value());
    // A fatal check, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(fromOneOf.options->size(), 3u);
    EXPECT_EQ((*fromOneOf.options)[0], test::option("todo", "todo"));
    EXPECT_EQ((*fromOneOf.options)[1],
        (DefOption { QStringLiteral("done"), QStringLiteral("Finished"), QStringLiteral("green"), true, true,
            QStringLiteral("archive") }));
    EXPECT_EQ((*fromOneOf.options)[2], test::option("odd", "odd"));

    // Options are looked up by value with exact case, and a field without an option list finds
    // nothing instead of failing.
    EXPECT_EQ(fromOneOf.option(QStringLiteral("done"))->title, QStringLiteral("Finished"));
    EXPECT_FALSE(fromOneOf.option(QStringLiteral("Done")).has_value());
    EXPECT_FALSE(fieldOf(R"({"type": "string"})").option(QStringLiteral("todo")).has_value());
}

// When "oneOf" is missing, is not an array or yields no kind, kinds is absent, so has_value alone
// tells whether records have kinds. An entry yields a kind only if properties.kind.const is a
// string: the number 1, a kind without const and an entry without properties all fail. The records
// section itself is still read.
TEST(DefModelTest, KindsAreNoneRatherThanEmpty)
{
    for (const char *data :
        { R"({"records": {"oneOf": []}})",
            R"({"records": {"oneOf": [{"properties": {"kind": {"const": 1}}}, {"properties": {"kind": {}}}, {"title": "x"}]}})",
            R"({"records": {"oneOf": {"a": 1}}})", R"({"records": {}})" }) {
        const DefModel m = model(data);
        ASSERT_TRUE(m.records.has_value()) << data;
        EXPECT_FALSE(m.records->kinds.has_value()) << data;
    }
    // A section that is not an object is absent as a whole, while an empty object gives a section
    // that is present but has no fields.
    EXPECT_FALSE(model(R"({"records": []})").records.has_value());
    EXPECT_FALSE(model(R"({"notes": "x"})").notes.has_value());
    EXPECT_EQ(model(R"({"notes": {}})").notes, std::vector<DefField> {});
}

// "kind" tells the entries of "oneOf" apart and is not a field to fill in. It is left out of the
// shared fields, of each kind's fields and of the kind's required set, but the records' own
// required set keeps it. The 4 in that list is no string and is dropped.
TEST(DefModelTest, ReadsRecordsWithTheirKinds)
{
    const DefModel m = model(R"({"records": {
        "required": ["kind", "title", 4], "x-media": ["video", "image"],
        "properties": {"kind": {"type": "string"}, "title": {"type": "string"}},
        "oneOf": [
            {"properties": {"kind": {"const": "pick_up"}, "when": {"type": "string", "format": "time"}},
             "required": ["kind", "when"], "x-icon": "car"},
            {"title": "Shop run", "properties": {"kind": {"const": "shop"}, "title": {"type": "number"}}}
        ]}})");
    ASSERT_TRUE(m.records.has_value());
    EXPECT_EQ(keys(m.records->shared), (QStringList { QStringLiteral("title") }));
    EXPECT_EQ(m.records->required, (std::set<QString> { QStringLiteral("kind"), QStringLiteral("title") }));
    // The flag is set because the "x-media" array contains "image" among others; the bare string
    // "image" at the end of this test does not set it.
    EXPECT_TRUE(m.records->media);
    ASSERT_TRUE(m.records->kinds.has_value());
    ASSERT_EQ(m.records->kinds->size(), 2u);
    const DefKind &pickUp = m.records->kinds->front();
    EXPECT_EQ(pickUp.value, QStringLiteral("pick_up"));
    // This kind has no "title", so one is made from its value. Unlike an option title it keeps the
    // underscore and capitalises both parts.
    EXPECT_EQ(pickUp.title, QStringLiteral("Pick_Up"));
    EXPECT_EQ(pickUp.icon, QStringLiteral("car"));
    EXPECT_EQ(keys(pickUp.fields), (QStringList { QStringLiteral("when") }));
    EXPECT_EQ(pickUp.required, (std::set<QString> { QStringLiteral("when") }));
    EXPECT_EQ(m.records->kinds->back().title, QStringLiteral("Shop run"));
    EXPECT_FALSE(m.records->kinds->back().icon.has_value());

    EXPECT_FALSE(model(R"({"records": {"x-media": "image"}})").records->media);
}

// A letter is upper-cased at the start of a word and lower-cased inside it, so "LOUD" becomes
// "Loud". Underscores, hyphens, spaces and digits end a word, which gives "2Nd_Floor" and
// "Floor2B"; an apostrophe does not, so "don't" becomes "Don't" and not "Don'T".
TEST(DefModelTest, KindTitlesCapitaliseEachWord)
{
    struct Case
    {
        const char *value;
        const char *title;
    };
    const Case cases[] = {
        { "pick_up", "Pick_Up" },
        { "LOUD-noise", "Loud-Noise" },
        { "two words", "Two Words" },
        { "don't stop", "Don't Stop" },
        { "2nd_floor", "2Nd_Floor" },
        { "floor2b", "Floor2B" },
        { "\u00e9COLE", "\u00c9cole" },
        { "", "" },
    };
    for (const Case &c : cases) {
        // The value goes into the JSON unescaped, so a row must not contain a double quote or a
        // backslash.
        const std::string schema = std::string(R"({"properties": {"kind": {"const": ")") + c.value + "\"}}}";
        const std::optional<DefKind> kind = DefKind::fromSchema(parsed(schema.c_str()));
        ASSERT_TRUE(kind.has_value()) << c.value;
        EXPECT_EQ(kind->title, QString::fromUtf8(c.title)) << c.value;
    }
}

// A lookup by key tries the board first, then the records, then the notes, and among kinds the
// first one that defines the key wins. Each "note" has a different title so that the result shows
// where it was found.
TEST(DefModelTest, LooksUpFieldsAcrossBoardRecordsAndNotes)
{
    const DefModel m = model(R"({
        "board": {"properties": {"note": {"title": "Board note"}}},
        "notes": {"properties": {"note": {"title": "Notes note"}, "body": {"title": "Body"}}},
        "records": {"properties": {"note": {"title": "Record note"}, "shared": {}},
                    "oneOf": [
                        {"properties": {"kind": {"const": "a"}, "x": {"title": "A x"}, "shared": {"title": "A shared"}}},
                        {"properties": {"kind": {"const": "b"}, "x": {"title": "B x"}, "y": {"title": "B y"}}}]}})");
    EXPECT_EQ(m.field(QStringLiteral("note"))->title, QStringLiteral("Board note"));
    EXPECT_EQ(m.field(QStringLiteral("x"))->title, QStringLiteral("A x"));
    EXPECT_EQ(m.field(QStringLiteral("y"))->title, QStringLiteral("B y"));
    EXPECT_EQ(m.field(QStringLiteral("body"))->title, QStringLiteral("Body"));
    EXPECT_FALSE(m.field(QStringLiteral("missing")).has_value());

    // Without a board the tie is between records and notes, and the records win although "notes"
    // is written first.
    const DefModel recordsAndNotes = model(R"({"notes": {"properties": {"note": {"title": "Notes note"}}},
        "records": {"properties": {"note": {"title": "Record note"}}}})");
    EXPECT_EQ(recordsAndNotes.field(QStringLiteral("note"))->title, QStringLiteral("Record note"));

    // Without a kind each key appears once, as its first kind defines it; with a kind, shared
    // fields come first and repeated keys stay.
    const DefRecords &records = *m.records;
    // The shared fields give "note" and "shared"; kind "a" adds "x" and its own "shared" is
    // skipped as a repeat; kind "b" adds "y" and its "x" is skipped.
    const std::vector<DefField> all = records.fields(std::nullopt);
    EXPECT_EQ(keys(all),
        (QStringList {
            QStringLiteral("note"), QStringLiteral("shared"), QStringLiteral("x"), QStringLiteral("y") }));
    EXPECT_EQ(all[2].title, QStringLiteral("A x"));
    EXPECT_EQ(keys(records.fields(QStringLiteral("a"))),
        (QStringList { QStringLiteral("note"), QStringLiteral("shared"), QStringLiteral("shared"),
            QStringLiteral("x") }));
    EXPECT_EQ(keys(records.fields(QStringLiteral("b"))),
        (QStringList {
            QStringLiteral("note"), QStringLiteral("shared"), QStringLiteral("x"), QStringLiteral("y") }));
    // An unknown kind gives the shared fields alone, not the union that an absent kind gives.
    EXPECT_EQ(keys(records.fields(QStringLiteral("c"))),
        (QStringList { QStringLiteral("note"), QStringLiteral("shared") }));

    // Kinds match by exact case; an absent value, or records without kinds, finds nothing.
    EXPECT_EQ(records.kind(QStringLiteral("b"))->value, QStringLiteral("b"));
    EXPECT_FALSE(records.kind(QStringLiteral("B")).has_value());
    EXPECT_FALSE(records.kind(std::nullopt).has_value());
    EXPECT_FALSE(model(R"({"records": {}})").records->kind(QStringLiteral("a")).has_value());
}

// The order of members in the JSON must not reach the field. Equal fields need equal hashes, or
// hashed containers would miss them.
TEST(DefModelTest, EqualFieldsHashAlike)
{
    const DefField a = fieldOf(R"({"type": "number", "x-unit": "kg", "oneOf": [{"const": "x"}]})");
    const DefField b = fieldOf(R"({"oneOf": [{"const": "x"}], "x-unit": "kg", "type": "number"})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    DefField c = a;
    // One flag deep inside an option is enough to change both results, which shows that the hash
    // covers the options too and not just the field's own members.
    c.options->front().quiet = true;
    EXPECT_NE(a, c);
    EXPECT_NE(a.hash(), c.hash());
}
