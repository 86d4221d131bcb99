/*
 * Checks how a board definition is read from JSON, and how forgiving that is. A document is
 * refused when it, or its data member, is not an object; other missing or mistyped members fall
 * back to defaults or are skipped one at a time. The tests pass short JSON texts through read and
 * compare the resulting fields, with tables of cases for version, accent and theme metrics. The
 * last tests take a document nested close to the reader's limit and shared fixture files that
 * combine several of these rules.
 */
#include "definitions/BoardDefinition.h"

#include "DefinitionTestSupport.h"

using namespace vorn;
using vorn::testing::fixture;
using vorn::testing::parsed;

namespace {

// Colours are compared as text, so case, length and a leading # matter: #ffffff and #FFFFFF are
// different pairs.
ColorPair pair(const char *light, const char *dark)
{
    return { QString::fromUtf8(light), QString::fromUtf8(dark) };
}

// Reports a refused document and hands back an empty definition, so the calling test goes on
// without reading an empty optional. A fatal assertion is not possible here, as GoogleTest allows
// those only in functions that return void.
BoardDefinition read(const char *text)
{
    std::optional<BoardDefinition> definition = BoardDefinition::fromJSON(parsed(text));
    EXPECT_TRUE(definition.has_value()) << text;
    return definition.value_or(BoardDefinition {});
}

} // namespace

// The data member decides whether a document is a board at all. Null, text and an array in its
// place are refused just like a missing one; none of them is read as an empty object.
TEST(BoardDefinitionTest, NeedsAnObjectWithADataObject)
{
    for (const char *text :
        { "[]", "null", "\"data\"", "{}", "{\"data\": \"x\"}", "{\"data\": null}", "{\"data\": []}" })
        EXPECT_FALSE(BoardDefinition::fromJSON(parsed(text)).has_value()) << text;
}

TEST(BoardDefinitionTest, AnEmptyDataObjectGivesEveryDefault)
{
    const BoardDefinition definition = read(R"({"data": {}})");
    EXPECT_EQ(definition.id, QString());
    EXPECT_EQ(definition.version, 1);
    EXPECT_EQ(definition.title, QStringLiteral("Board"));
    EXPECT_EQ(definition.noun, QStringLiteral("item"));
    EXPECT_EQ(definition.icon, QStringLiteral("layout-grid"));
    EXPECT_EQ(definition.accentName, QStringLiteral("blue"));
    EXPECT_EQ(definition.accent, pair("#4A90D9", "#4A90D9"));
    // The text tone is a colour of its own: default blue is darkened for light appearance and left
    // as it is for dark.
    EXPECT_EQ(definition.accentText, pair("#2770BC", "#4A90D9"));
    EXPECT_EQ(definition.theme, DefTheme {});
    EXPECT_EQ(definition.theme.corners, QStringLiteral("soft"));
    EXPECT_EQ(definition.theme.density, QStringLiteral("regular"));
    EXPECT_FALSE(definition.theme.banner.has_value());
    EXPECT_EQ(definition.views, BoardDefinition::Views {});
    EXPECT_FALSE(definition.sample.has_value());
    EXPECT_TRUE(definition.widgets.empty());
    EXPECT_EQ(definition.model, DefModel {});
    // The records type is present even though this document describes no records.
    EXPECT_TRUE(definition.recordsType.has_value());
}

// Values are not converted: the number 7 does not become an id, and the text "2" does not become
// version 2. Each wrong member falls back by itself and the document is still accepted.
TEST(BoardDefinitionTest, MistypedIdentityMembersTakeTheirDefaults)
{
    const BoardDefinition definition = read(
        R"({"data": {}, "id": 7, "title": ["x"], "noun": null, "icon": {}, "accent": 3, "version": "2"})");
    EXPECT_EQ(definition.id, QString());
    EXPECT_EQ(definition.title, QStringLiteral("Board"));
    EXPECT_EQ(definition.noun, QStringLiteral("item"));
    EXPECT_EQ(definition.icon, QStringLiteral("layout-grid"));
    EXPECT_EQ(definition.accentName, QStringLiteral("blue"));
    EXPECT_EQ(definition.version, 1);
}

// The fraction is cut towards zero, so -2.9 gives -2 and 0.5 gives 0. A number outside the 64-bit
// range gives the default 1 and is not clamped to the nearest end. The range has to be checked
// before the conversion, because C++ leaves the result of converting such a double undefined. The
// lowest value, -2^63, is exact as a double and still fits.
TEST(BoardDefinitionTest, VersionDropsTheFractionAndIgnoresWhatDoesNotFit)
{
    struct Case
    {
        const char *version;
        qint64 expected;
    };
    const Case cases[] = {
        { "2.9", 2 },
        { "-2.9", -2 },
        { "0.5", 0 },
        { "1e300", 1 },
        { "-1e300", 1 },
        { "9223372036854775807", 1 }, // reads as 2^63, one past the range
        { "-9223372036854775808", std::numeric_limits<qint64>::min() },
        { "9.2e18", 9200000000000000000 },
    };
    for (const Case &c : cases) {
        // The version is pasted in as raw JSON text so that it passes through the number parser as
        // a document's would.
        const std::string text = std::string(R"({"data": {}, "version": )") + c.version + "}";
        EXPECT_EQ(read(text.c_str()).version, c.expected) << c.version;
    }
}

// The accent name is looked up in the theme first, then in the palettes, and blue answers when
// both fail. Names must match in case, so "Teal" draws in blue. Only themed colours have their
// text tones worked out: #4A90D9 from the theme gives #3A70A9 on light, while the same blue from
// the palette keeps its stored #2770BC. Black is lightened for dark and white darkened for light.
// A reworked tone is written in capitals with a #, but "#abc" passes through unchanged.
TEST(BoardDefinitionTest, AccentComesFromTheThemeOrTheNamedPalettes)
{
    struct Case
    {
        const char *document;
        const char *accentName;
        ColorPair accent;
        ColorPair text;
    };
    const Case cases[] = {
        // Palette entries are taken as stored.
        { R"({"data": {}, "accent": "teal"})", "teal", pair("#5B9AA0", "#5B9AA0"),
            pair("#46767B", "#5B9AA0") },
        // A name that is neither themed nor in the palettes keeps its text but draws in blue.
        { R"({"data": {}, "accent": "mauve"})", "mauve", pair("#4A90D9", "#4A90D9"),
            pair("#2770BC", "#4A90D9") },
        { R"({"data": {}, "accent": "Teal"})", "Teal", pair("#4A90D9", "#4A90D9"),
            pair("#2770BC", "#4A90D9") },
        // A theme colour named like the accent wins, with its text tones made readable.
        { R"({"data": {}, "accent": "brand", "theme": {"colors": {"brand": {"light": "#4A90D9", "dark": "#4A90D9"}}}})",
            "brand", pair("#4A90D9", "#4A90D9"), pair("#3A70A9", "#4A90D9") },
        { R"({"data": {}, "accent": "ink", "theme": {"colors": {"ink": {"light": "#000000", "dark": "#000000"}}}})",
            "ink", pair("#000000", "#000000"), pair("#000000", "#8F8F8F") },
        { R"({"data": {}, "accent": "paper", "theme": {"colors": {"paper": {"light": "#FFFFFF", "dark": "#ffffff"}}}})",
            "paper", pair("#FFFFFF", "#ffffff"), pair("#6B6B6B", "#FFFFFF") },
        // The theme even overrides a palette name.
        { R"({"data": {}, "accent": "teal", "theme": {"colors": {"teal": {"light": "#abc", "dark": "4a90d9"}}}})",
            "teal", pair("#abc", "4a90d9"), pair("#abc", "#4A90D9") },
        // Incomplete theme colours are not stored, so the palettes answer.
        { R"({"data": {}, "accent": "sage", "theme": {"colors": {"sage": {"light": "#000000"}}}})", "sage",
            pair("#81B29A", "#81B29A"), pair("#497761", "#81B29A") },
        { R"({"data": {}, "accent": "sage", "theme": {"colors": {"sage": {"light": 1, "dark": "#000000"}}}})",
            "sage", pair("#81B29A", "#81B29A"), pair("#497761", "#81B29A") },
    };
    for (const Case &c : cases) {
        const BoardDefinition definition = read(c.document);
        // The name is checked apart from the colours because it keeps what was written even when
        // blue stands in for it.
        EXPECT_EQ(definition.accentName, QString::fromUtf8(c.accentName)) << c.document;
        EXPECT_EQ(definition.accent, c.accent) << c.document;
        EXPECT_EQ(definition.accentText, c.text) << c.document;
    }
}

TEST(BoardDefinitionTest, ThemeSkipsMalformedEntriesOneByOne)
{
    // A colour needs both light and dark as text, so b, c and d are left out while a stays. Fonts
    // follow the same rule: the number and the null go, the serif title remains. Corners written
    // as a number fall back to soft without touching the density next to them.
    const BoardDefinition definition = read(R"({"data": {}, "theme": {
        "colors": {"a": {"light": "#111111", "dark": "#222222"}, "b": {}, "c": "red", "d": {"dark": "#1"}},
        "fonts": {"title": "serif", "body": 3, "number": null},
        "corners": 5, "density": "compact", "banner": "Hi"}})");
    EXPECT_EQ(definition.theme.colors,
        (std::map<QString, ColorPair> { { QStringLiteral("a"), pair("#111111", "#222222") } }));
    EXPECT_EQ(definition.theme.fonts,
        (std::map<QString, QString> { { QStringLiteral("title"), QStringLiteral("serif") } }));
    EXPECT_EQ(definition.theme.corners, QStringLiteral("soft"));
    EXPECT_EQ(definition.theme.density, QStringLiteral("compact"));
    EXPECT_EQ(definition.theme.banner, QStringLiteral("Hi"));

    // A theme that is no object counts as no theme, and the board itself is still read.
    EXPECT_EQ(read(R"({"data": {}, "theme": "dark"})").theme, DefTheme {});
}

// Words that are not known, including known ones with a capital letter, get the numbers of regular
// and soft. The scale and the radii must therefore stay usable for any text in these two fields.
TEST(BoardDefinitionTest, ThemeMetricsFollowDensityAndCorners)
{
    struct Case
    {
        const char *density;
        const char *corners;
        double scale;
        double radius;
        double smallRadius;
    };
    const Case cases[] = {
        { "regular", "soft", 1, 22, 16 },
        { "compact", "square", 0.75, 8, 4 },
        { "airy", "round", 1.3, 28, 20 },
        { "Airy", "Round", 1, 22, 16 },
        { "", "", 1, 22, 16 },
    };
    for (const Case &c : cases) {
        DefTheme theme;
        // The fields are set directly, which tests the lookups without the JSON reading in
        // between.
        theme.density = QString::fromUtf8(c.density);
        theme.corners = QString::fromUtf8(c.corners);
        EXPECT_DOUBLE_EQ(theme.densityScale(), c.scale) << c.density;
        EXPECT_DOUBLE_EQ(theme.cornerRadius(), c.radius) << c.corners;
        EXPECT_DOUBLE_EQ(theme.smallCornerRadius(), c.smallRadius) << c.corners;
    }
}

TEST(BoardDefinitionTest, ViewsSampleAndWidgetsAreKeptAsWritten)
{
    const BoardDefinition definition = read(R"({"data": {},
        "views": {"board": {"type": "VStack", "toolbar": [{"type": "Button"}]}, "card": null,
                  "toolbar": [{"type": "Button"}, {"type": "Button"}]},
        "sample": null, "widgets": {"a": 1}})");
    ASSERT_TRUE(definition.views.board.has_value());
    // The two toolbars differ in length on purpose: a size of 1 shows that the one inside the
    // board view was read, not the one beside it.
    EXPECT_EQ(definition.views.toolbar.size(), 1u);
    ASSERT_TRUE(definition.views.card.has_value());
    // A null that was written is kept as a null value, while the detail view that was never
    // mentioned stays empty. Code that uses a view or the sample has to tell these two apart.
    EXPECT_TRUE(definition.views.card->isNull());
    EXPECT_FALSE(definition.views.detail.has_value());
    ASSERT_TRUE(definition.sample.has_value());
    EXPECT_TRUE(definition.sample->isNull());
    // Widgets are taken from an array, so an object in that place leaves the list empty.
    EXPECT_TRUE(definition.widgets.empty());

    // A toolbar only directly under "views" is not read; a board view that is no object has none.
    EXPECT_TRUE(read(R"({"data": {}, "views": {"toolbar": [{}]}})").views.toolbar.empty());
    EXPECT_TRUE(read(R"({"data": {}, "views": {"board": [{"toolbar": [{}]}]}})").views.toolbar.empty());
    EXPECT_EQ(read(R"({"data": {}, "views": [1]})").views, BoardDefinition::Views {});
}

TEST(BoardDefinitionTest, ReadsDeeplyNestedDocumentsWithoutTrouble)
{
    // Views, samples and schemas nested as deep as the JSON reader allows are kept or skipped,
    // never walked recursively.
    const int depth = JSONValue::maxDepth - 6;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    const std::string text = R"({"data": {"board": {"properties": {"a": {"enum": )" + nested
        + R"(}}}}, "views": {"card": )" + nested + "}}";
    const auto document = JSONValue::parse(QByteArrayView(text.data(), qsizetype(text.size())));
    // Parsing has to succeed first, or the test would say nothing about how the definition handles
    // depth.
    ASSERT_TRUE(document.ok());
    const std::optional<BoardDefinition> definition = BoardDefinition::fromJSON(*document);
    ASSERT_TRUE(definition.has_value());
    // The enum is an array whose single entry is another array. That entry gives no option, so the
    // field ends up with an empty list of options.
    EXPECT_EQ(definition->model.board.front().options, std::vector<DefOption> {});
}

// Runs whole documents through the same rules as the short texts above. The presence of each
// optional is asserted before it is read, since reading an empty one is undefined.
TEST(BoardDefinitionTest, SharedFixturesRead)
{
    const std::optional<BoardDefinition> plain
        = BoardDefinition::fromJSON(fixture(QStringLiteral("plain.json")));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->title, QStringLiteral("Household"));
    EXPECT_EQ(plain->version, 3);
    // This is the stored text pair of the sage palette entry, the same as in the accent cases.
    EXPECT_EQ(plain->accentText, pair("#497761", "#81B29A"));
    EXPECT_EQ(plain->model.board.size(), 4u);
    EXPECT_TRUE(plain->model.notes.has_value());
    EXPECT_FALSE(plain->model.records.has_value());
    EXPECT_EQ(plain->views.toolbar.size(), 1u);

    const std::optional<BoardDefinition> records
        = BoardDefinition::fromJSON(fixture(QStringLiteral("records.json")));
    ASSERT_TRUE(records.has_value());
    ASSERT_TRUE(records->model.records.has_value());
    ASSERT_TRUE(records->model.records->kinds.has_value());
    EXPECT_EQ(records->model.records->kinds->size(), 2u);
    EXPECT_TRUE(records->model.records->media);
    EXPECT_TRUE(records->recordsType.has_value());

    const std::optional<BoardDefinition> accent
        = BoardDefinition::fromJSON(fixture(QStringLiteral("accent.json")));
    ASSERT_TRUE(accent.has_value());
    EXPECT_EQ(accent->accentName, QStringLiteral("brand"));
    // The themed brand colour again gives the reworked tone #3A70A9, and the metrics below are
    // those of airy density and round corners.
    EXPECT_EQ(accent->accentText, pair("#3A70A9", "#4A90D9"));
    EXPECT_DOUBLE_EQ(accent->theme.densityScale(), 1.3);
    EXPECT_DOUBLE_EQ(accent->theme.cornerRadius(), 28);
    EXPECT_EQ(accent->theme.colors.size(), 2u);
    EXPECT_EQ(accent->theme.fonts.size(), 2u);
    EXPECT_EQ(accent->widgets.size(), 1u);
}
