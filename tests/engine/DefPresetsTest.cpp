/*
 * Checks how DefPresets turns a short preset node into a full layout tree, and how PresetMemo
 * stores such trees for reuse. Small helpers build the field models, and node and expected tree
 * are both written as JSON, parsed and compared as values, so layout and key order in the literals
 * don't matter. The notes flag runs through all of it: it says whether the tree is for a note or a
 * record, changes the result and is part of the memo's key. The last tests rely on direct
 * expansion as the reference for what the memo should hold.
 */
#include "engine/DefPresets.h"

#include "JSONTestSupport.h"
#include "definitions/DefModel.h"
#include "engine/PresetMemo.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace vorn;
using vorn::test::parsed;
using namespace Qt::StringLiterals;

namespace {

// Gives compact text for failure messages and for searching a tree. Serializing can fail, and the
// marker then stands in for the text so that a message can still be printed.
QString written(const JSONValue &value)
{
    auto text = value.serialize();
    return text.ok() ? QString::fromUtf8(text.value()) : u"<unwritable>"_s;
}

DefField field(const QString &key, DefFieldType type, bool hidden = false)
{
    DefField result;
    result.key = key;
    // Title and key differ by case, so an expected tree shows which one was used: the label is
    // "TITLE" while the template is "{{title}}".
    result.title = key.toUpper();
    result.type = type;
    result.hidden = hidden;
    return result;
}

DefKind kind(const QString &value, std::vector<DefField> fields)
{
    DefKind result;
    result.value = value;
    result.title = value;
    result.fields = std::move(fields);
    return result;
}

// Builds a model with a records part and leaves its notes unset. A test that needs notes adds them
// afterwards. Passing no kinds is different from passing an empty list, as the parameter is an
// optional.
DefModel recordModel(std::vector<DefField> shared, std::optional<std::vector<DefKind>> kinds, bool media)
{
    DefModel model;
    model.records = DefRecords {};
    model.records->shared = std::move(shared);
    model.records->kinds = std::move(kinds);
    model.records->media = media;
    return model;
}

struct ExpansionCase
{
    const char *name;
    const char *node;
    // True expands the node for a note, false for a record.
    bool notes;
    const char *expected;
};

// All cases of a call share one model, so cases that need another model go into a separate call.
void expectExpansions(const std::vector<ExpansionCase> &cases, const DefModel &model)
{
    for (const ExpansionCase &c : cases) {
        const JSONValue expanded = DefPresets::expand(parsed(c.node), model, c.notes);
        // A mismatch prints the case name and the tree that came out, since the parsed values
        // alone would be hard to trace back to a row.
        EXPECT_EQ(expanded, parsed(c.expected)) << c.name << "\n got " << written(expanded).toStdString();
    }
}

} // namespace

// Roles are the entries under "with", each holding a template or a list of them. One text is
// placed as it is, several become an array that serves as fallbacks, and an empty list or a value
// that isn't text counts as no role: the number 5 and the pill 3 leave no trace in the poster.
TEST(DefPresetsTest, CardStylesPlaceRolesAndLeaveOutMissingPieces)
{
    const std::vector<ExpansionCase> cases {
        { "hero without roles keeps the figures row and the first line", R"({"preset": "hero"})", false,
            R"({"type": "VStack", "alignment": "leading", "spacing": 8, "children": [
               {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 8, "children": [{"type": "Spacer"}]},
               {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                 {"type": "VornTime", "value": "{{at}}", "withDate": true, "font": "subheadline",
                  "fontWeight": "semibold", "foregroundStyle": "secondary"},
                 {"type": "Spacer"}]}]})" },
        { "pills skip non-texts; stars and a tall thumb on a poster",
            R"({"preset": "poster", "ignored": 1, "with": {"pills": ["{{kind.title}}", 3, "{{title}}"],
              "image": "{{images}}", "stars": "{{rating}}", "subtitle": [], "number": 5}})",
            false,
            R"({"type": "HStack", "alignment": "top", "spacing": 12, "children": [
               {"type": "Image", "source": "{{images}}", "shape": "tall", "x-thumb": true},
               {"type": "VStack", "alignment": "leading", "spacing": 4, "children": [
                 {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                   {"type": "VornTime", "value": "{{at}}", "withDate": true, "font": "subheadline",
                    "fontWeight": "semibold", "foregroundStyle": "secondary"},
                   {"type": "Spacer"}]},
                 {"type": "HStack", "spacing": 8, "children": [
                   {"type": "Tag", "text": "{{kind.title}}"}, {"type": "Tag", "text": "{{title}}"},
                   {"type": "Rating", "value": "{{rating}}"}]}]}]})" },
        { "several subtitle templates become a fallback array; text style for a note",
            R"({"preset": "text", "with": {"subtitle": ["{{title}}", "{{kind.title}}"], "headline": "{{name}}",
              "summary": ["{{summary}}"], "number": "{{n}}", "badge": "{{b}}", "stars": "{{s}}"}})",
            true,
            R"({"type": "HStack", "alignment": "top", "spacing": 12, "children": [
               {"type": "VStack", "alignment": "leading", "spacing": 4, "children": [
                 {"type": "Text", "text": "{{name}}", "font": "title2", "fontWeight": "bold", "lineLimit": 1},
                 {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                   {"type": "Text", "text": "{{title}}", "font": "headline", "lineLimit": 1},
                   {"type": "Spacer"},
                   {"type": "Label", "title": "{{b}}", "font": "subheadline", "fontWeight": "semibold",
                    "foregroundStyle": "tint", "lineLimit": 1}]},
                 {"type": "Text", "text": ["{{title}}", "{{kind.title}}"], "font": "subheadline",
                  "foregroundStyle": "secondary", "lineLimit": 1},
                 {"type": "Text", "text": "{{summary}}", "font": "subheadline", "foregroundStyle": "secondary",
                  "lineLimit": 2},
                 {"type": "HStack", "spacing": 8, "children": [
                   {"type": "Text", "text": "{{n}}", "font": "callout", "fontWeight": "bold"}]}]}]})" },
        { "timeline record with an empty date role dates badge and line with at",
            R"({"preset": "timeline", "with": {"date": []}})", false,
            R"({"type": "HStack", "alignment": "top", "spacing": 12, "children": [
               {"type": "VornDateBadge", "value": "{{at}}"},
               {"type": "VStack", "alignment": "leading", "spacing": 4, "children": [
                 {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                   {"type": "VornTime", "value": "{{at}}", "withDate": false, "font": "subheadline",
                    "fontWeight": "semibold", "foregroundStyle": "secondary"},
                   {"type": "Spacer"}]},
                 {"type": "HStack", "spacing": 8, "children": []}]}]})" },
        { "timeline note dates the badge with created_at and titles the line", R"({"preset": "timeline"})",
            true,
            R"({"type": "HStack", "alignment": "top", "spacing": 12, "children": [
               {"type": "VornDateBadge", "value": "{{created_at}}"},
               {"type": "VStack", "alignment": "leading", "spacing": 4, "children": [
                 {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                   {"type": "Text", "text": "{{title}}", "font": "headline", "lineLimit": 1},
                   {"type": "Spacer"}]},
                 {"type": "HStack", "spacing": 8, "children": []}]}]})" },
        { "a name that only differs in case from hero gets the timeline layout; meta joins with U+0000",
            R"({"preset": "Hero", "with": {"meta": ["{{title}}", "{{at}}"], "badge": "{{kind.title}}",
              "date": ["{{due}}", "{{at}}"], "image": "{{images}}"}})",
            false,
            R"({"type": "HStack", "alignment": "top", "spacing": 12, "children": [
               {"type": "VornDateBadge", "value": ["{{due}}", "{{at}}"]},
               {"type": "VStack", "alignment": "leading", "spacing": 4, "children": [
                 {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                   {"type": "VornTime", "value": ["{{due}}", "{{at}}"], "withDate": false, "font": "subheadline",
                    "fontWeight": "semibold", "foregroundStyle": "secondary"},
                   {"type": "Spacer"},
                   {"type": "Label", "title": "{{kind.title}}", "font": "subheadline", "fontWeight": "semibold",
                    "foregroundStyle": "tint", "lineLimit": 1, "icon": "{{kind.icon}}"}]},
                 {"type": "HStack", "spacing": 8, "children": []},
                 {"type": "Text", "text": "{{title}}\u0000{{at}}", "font": "caption", "foregroundStyle": "secondary",
                  "lineLimit": 1, "x-join": true}]},
               {"type": "Image", "source": "{{images}}", "shape": "square", "x-thumb": true}]})" },
        { "hero with a wide image, a number in title2 and a record subtitle",
            R"({"preset": "hero", "with": {"image": "{{images}}", "number": "{{price}}", "pills": "{{kind.title}}",
              "subtitle": "{{title}}", "stars": "{{s}}"}})",
            false,
            R"({"type": "VStack", "alignment": "leading", "spacing": 8, "children": [
               {"type": "Image", "source": "{{images}}", "shape": "wide"},
               {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 8, "children": [
                 {"type": "Text", "text": "{{price}}", "font": "title2", "fontWeight": "bold"},
                 {"type": "Spacer"}, {"type": "Tag", "text": "{{kind.title}}"}]},
               {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                 {"type": "VornTime", "value": "{{at}}", "withDate": true, "font": "subheadline",
                  "fontWeight": "semibold", "foregroundStyle": "secondary"},
                 {"type": "Spacer"}]},
               {"type": "Text", "text": "{{title}}", "font": "body", "fontWeight": "semibold", "lineLimit": 1}]})" },
    };
    // An empty model is enough here: templates such as "{{rating}}" are placed without any field
    // of that name being declared.
    expectExpansions(cases, DefModel {});
}

// The board depends on which parts the model has, and the detail view on its visible fields. Both
// are therefore run against a full model and then against an empty one.
TEST(DefPresetsTest, BoardAndDetailFollowTheFieldModel)
{
    // Fields are collected from the shared list first, then kind by kind, and a key counts once.
    // The second title and the second price are dropped as repeats. The hidden "hops" must not use
    // up its key, or the visible one after it would be lost. That leaves title, price and hops, in
    // this order.
    DefModel full
        = recordModel({ field(u"title"_s, DefFieldType::Text), field(u"secret"_s, DefFieldType::Text, true) },
            std::vector<DefKind> {
                kind(u"wine"_s,
                    { field(u"price"_s, DefFieldType::Number), field(u"title"_s, DefFieldType::Text) }),
                kind(u"beer"_s,
                    { field(u"hops"_s, DefFieldType::Text, true), field(u"hops"_s, DefFieldType::List),
                        field(u"price"_s, DefFieldType::Text) }) },
            true);
    // One visible and one hidden field, so the note detail must list "mood" alone. None of the
    // record fields may slip into it.
    full.notes = std::vector<DefField> { field(u"mood"_s, DefFieldType::Text),
        field(u"private"_s, DefFieldType::Text, true) };

    // The board case passes a role and asks for a note, yet neither shows in the result: both
    // lists appear because the model has both parts.
    expectExpansions(
        {
            { "board lists records first, then notes", R"({"preset": "board", "with": {"x": "y"}})", true,
                R"({"type": "VStack", "spacing": 16, "children": [
                   {"type": "List", "row": "card", "query": {"data": "records"}},
                   {"type": "List", "row": "card", "query": {"data": "notes"}}]})" },
            { "record detail lists each visible key once, where it first shows", R"({"preset": "detail"})",
                false,
                R"({"type": "VStack", "alignment": "leading", "spacing": 12, "children": [
                   {"type": "Image", "source": "{{images}}", "shape": "wide"},
                   {"type": "HStack", "alignment": "firstTextBaseline", "children": [
                     {"type": "VornTime", "value": "{{at}}", "withDate": true, "font": "headline"},
                     {"type": "Spacer"},
                     {"type": "Label", "title": "{{kind.title}}", "icon": "{{kind.icon}}", "foregroundStyle": "tint",
                      "font": "subheadline", "fontWeight": "semibold"}]},
                   {"type": "GroupBox", "children": [
                     {"type": "LabeledContent", "label": "TITLE", "value": "{{title}}"},
                     {"type": "LabeledContent", "label": "PRICE", "value": "{{price}}"},
                     {"type": "LabeledContent", "label": "HOPS", "value": "{{hops}}"}]}]})" },
            { "note detail lists the visible notes fields", R"({"preset": "detail"})", true,
                R"({"type": "VStack", "alignment": "leading", "spacing": 12, "children": [
                   {"type": "Image", "source": "{{image}}", "shape": "wide"},
                   {"type": "Text", "text": "{{title}}", "font": "title2", "fontWeight": "bold"},
                   {"type": "GroupBox", "children": [
                     {"type": "LabeledContent", "label": "MOOD", "value": "{{mood}}"}]},
                   {"type": "Body"}]})" },
        },
        full);

    // The two detail views treat a missing part differently. Without records the record view
    // shrinks to a bare stack with no children entry, while the note view keeps its image, title
    // and body around an empty group.
    expectExpansions(
        {
            { "board of a model with neither part", R"({"preset": "board"})", false,
                R"({"type": "VStack", "spacing": 16, "children": []})" },
            { "note detail without declared notes", R"({"preset": "detail"})", true,
                R"({"type": "VStack", "alignment": "leading", "spacing": 12, "children": [
                   {"type": "Image", "source": "{{image}}", "shape": "wide"},
                   {"type": "Text", "text": "{{title}}", "font": "title2", "fontWeight": "bold"},
                   {"type": "GroupBox", "children": []}, {"type": "Body"}]})" },
            { "record detail without records", R"({"preset": "detail"})", false, R"({"type": "VStack"})" },
        },
        DefModel {});
}

// With no preset named, the card is chosen from the model. These cases show which fields it picks
// for the bold number and for the small joined line at the bottom.
TEST(DefPresetsTest, AutomaticCardPicksTheNumberAndMetaFields)
{
    // The first visible numeric field in order becomes the number. The hidden "secret" is passed
    // over and a duration counts as numeric, so "minutes" wins over the later "pace". The joined
    // line takes "when", "done" and "shoe"; the text "title" and the location "route" come earlier
    // than some of these but are skipped.
    const DefModel model
        = recordModel({ field(u"title"_s, DefFieldType::Text), field(u"secret"_s, DefFieldType::Number, true),
                          field(u"when"_s, DefFieldType::Date) },
            std::vector<DefKind> { kind(u"run"_s,
                { field(u"minutes"_s, DefFieldType::Duration), field(u"route"_s, DefFieldType::Location),
                    field(u"done"_s, DefFieldType::Boolean), field(u"shoe"_s, DefFieldType::Choice),
                    field(u"pace"_s, DefFieldType::Number) }) },
            true);
    // The result has the timeline layout. The model's kinds bring the label with its icon, and its
    // media the square thumbnail.
    EXPECT_EQ(DefPresets::automaticCard(model, false),
        parsed(R"({"type": "HStack", "alignment": "top", "spacing": 12, "children": [
                  {"type": "VornDateBadge", "value": "{{at}}"},
                  {"type": "VStack", "alignment": "leading", "spacing": 4, "children": [
                    {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                      {"type": "VornTime", "value": "{{at}}", "withDate": false, "font": "subheadline",
                       "fontWeight": "semibold", "foregroundStyle": "secondary"},
                      {"type": "Spacer"},
                      {"type": "Label", "title": "{{kind.title}}", "font": "subheadline", "fontWeight": "semibold",
                       "foregroundStyle": "tint", "lineLimit": 1, "icon": "{{kind.icon}}"}]},
                    {"type": "HStack", "spacing": 8, "children": [
                      {"type": "Text", "text": "{{minutes}}", "font": "callout", "fontWeight": "bold"}]},
                    {"type": "Text", "text": "{{when}}\u0000{{done}}\u0000{{shoe}}", "font": "caption",
                     "foregroundStyle": "secondary", "lineLimit": 1, "x-join": true}]},
                  {"type": "Image", "source": "{{images}}", "shape": "square", "x-thumb": true}]})"));

    // Only texts visible: no number (the hidden one never counts) and no meta.
    const DefModel texts = recordModel(
        { field(u"title"_s, DefFieldType::Text), field(u"score"_s, DefFieldType::Number, true) },
        std::nullopt, false);
    // Without kinds and media, the label and the thumbnail are gone. The row for figures stays,
    // though it is empty.
    EXPECT_EQ(DefPresets::automaticCard(texts, false),
        parsed(R"({"type": "HStack", "alignment": "top", "spacing": 12, "children": [
                  {"type": "VornDateBadge", "value": "{{at}}"},
                  {"type": "VStack", "alignment": "leading", "spacing": 4, "children": [
                    {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                      {"type": "VornTime", "value": "{{at}}", "withDate": false, "font": "subheadline",
                       "fontWeight": "semibold", "foregroundStyle": "secondary"},
                      {"type": "Spacer"}]},
                    {"type": "HStack", "spacing": 8, "children": []}]}]})"));

    // For notes, text fields do go into the joined line, unlike in records. It takes the first
    // three visible ones: "b" is hidden and doesn't use up a place, so the line holds a, c and d,
    // and "e" comes too late.
    DefModel notes;
    notes.notes = std::vector<DefField> { field(u"a"_s, DefFieldType::Text),
        field(u"b"_s, DefFieldType::Text, true), field(u"c"_s, DefFieldType::Text),
        field(u"d"_s, DefFieldType::Text), field(u"e"_s, DefFieldType::Text) };
    // A note's automatic card has no date badge, although the timeline preset gives a note one.
    // Its thumbnail comes from "{{image}}", where records use "{{images}}".
    EXPECT_EQ(DefPresets::automaticCard(notes, true),
        parsed(R"({"type": "HStack", "alignment": "top", "spacing": 12, "children": [
                  {"type": "VStack", "alignment": "leading", "spacing": 4, "children": [
                    {"type": "HStack", "alignment": "firstTextBaseline", "spacing": 6, "children": [
                      {"type": "Text", "text": "{{title}}", "font": "headline", "lineLimit": 1},
                      {"type": "Spacer"}]},
                    {"type": "HStack", "spacing": 8, "children": []},
                    {"type": "Text", "text": "{{a}}\u0000{{c}}\u0000{{d}}", "font": "caption",
                     "foregroundStyle": "secondary", "lineLimit": 1, "x-join": true}]},
                  {"type": "Image", "source": "{{image}}", "shape": "square", "x-thumb": true}]})"));

    // A record card for a model without records is the same bare stack as the record detail in
    // that situation.
    EXPECT_EQ(DefPresets::automaticCard(DefModel {}, false), parsed(R"({"type": "VStack"})"));
}

TEST(DefPresetsTest, NonPresetNodesComeBackUnchangedAndExpansionsHoldNoPreset)
{
    // Only an object whose "preset" is a text counts as a preset node. The list tries the key with
    // a number and with null, an object without it, and values that aren't objects, among them the
    // plain string "preset".
    for (const char *text : { R"({"type": "Text", "text": "x"})", R"({"preset": 7})", R"({"preset": null})",
             "{}", "[1]", R"("preset")", "null" }) {
        const JSONValue node = parsed(text);
        EXPECT_EQ(DefPresets::expand(node, DefModel {}, false), node) << text;
    }

    // A drawer that expands until no "preset" is left must stop after one step: every
    // expansion is a fixed point, even when roles try to smuggle in a preset node.
    const DefModel model = recordModel({ field(u"n"_s, DefFieldType::Number) }, std::nullopt, true);
    // The "cover" case offers preset objects as roles, which are dropped because they aren't text,
    // and a text that merely spells out a preset. The name "odd" is there to show that an unknown
    // style still expands to a tree without a preset.
    for (const char *text : { R"({"preset": "board"})", R"({"preset": "detail"})",
             R"({"preset": "cover", "with": {"image": {"preset": "board"},
              "pills": [{"preset": "hero"}], "meta": "{\"preset\": \"hero\"}"}})",
             R"({"preset": "odd"})" }) {
        // Notes and records take different paths through the layouts, so each node has to hold for
        // both.
        for (bool notes : { false, true }) {
            const JSONValue expanded = DefPresets::expand(parsed(text), model, notes);
            EXPECT_EQ(DefPresets::expand(expanded, model, notes), expanded) << text;
            // The search finds a real key but not the text passed as "meta". Inside a JSON string
            // the quotes are escaped, so that text would be written as \"preset\": with a
            // backslash before the colon's quote, which doesn't match.
            EXPECT_FALSE(written(expanded).contains(u"\"preset\":"_s)) << text;
        }
    }
}

// The same node gives different trees for a note and a record, so an entry must be found by the
// pair of node and flag. The model is not part of the key passed to lookup, and the test
// accordingly uses a single model with its memo.
TEST(DefPresetsTest, MemoKeepsOneEntryPerNodeAndNotesFlag)
{
    DefModel model = recordModel({}, std::nullopt, false);
    model.notes = std::vector<DefField> {};
    const JSONValue node = parsed(R"({"preset": "timeline", "with": {"subtitle": "{{title}}"}})");

    PresetMemo memo;
    // The first call finds nothing stored, so it has to compute the tree and keep it. Comparing
    // with a direct expansion shows that the memo adds nothing of its own.
    const JSONValue forRecord = memo.expand(node, model, false);
    EXPECT_EQ(forRecord, DefPresets::expand(node, model, false));
    // Looking up must not compute: the note's tree has not been asked for yet, so there is no
    // entry.
    EXPECT_FALSE(memo.lookup({ node, true }));

    const JSONValue forNote = memo.expand(node, model, true);
    // Guards the checks below. If both trees were equal, a memo that ignored the flag would pass
    // them. Here they differ at least in the badge date, "{{at}}" against "{{created_at}}".
    EXPECT_NE(forRecord, forNote);
    // The record's entry must still be there after the note's was added.
    EXPECT_EQ(memo.lookup({ node, false }), forRecord);
    EXPECT_EQ(memo.lookup({ node, true }), forNote);

    // A stored entry is what later callers get, even for an equal node built anew.
    memo.insert({ node, false }, parsed(R"({"type": "Spacer"})"));
    // The keys are given in the other order, so the hit also shows that nodes are matched by value
    // and not by identity or by the order in which they were written.
    EXPECT_EQ(
        memo.expand(parsed(R"({"with": {"subtitle": "{{title}}"}, "preset": "timeline"})"), model, false),
        parsed(R"({"type": "Spacer"})"));
}

// Several threads read and fill one memo together with no lock of their own, so any locking has to
// happen inside PresetMemo.
TEST(DefPresetsTest, MemoServesSeveralThreadsAtOnce)
{
    const DefModel model = recordModel({ field(u"n"_s, DefFieldType::Number) }, std::nullopt, true);
    PresetMemo memo;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The memo and the model are shared by reference and must outlive the threads. The counter
        // is copied, because the loop changes it while earlier threads are already running.
        threads.emplace_back([&memo, &model, t] {
            for (int i = 0; i < 200; ++i) {
                // A fresh node is built each time, so hits depend on equal values. The numbers 0
                // to 19 make 20 different nodes. As roles they aren't text and don't show in the
                // tree, but they still keep the keys apart.
                const JSONValue node(JSONValue::Object { { u"preset"_s, JSONValue(u"hero"_s) },
                    { u"with"_s, JSONValue(JSONValue::Object { { u"number"_s, JSONValue(i % 20) } }) } });
                // The flag depends on i + t, so for the same node threads 0 and 2 ask for one
                // variant and threads 1 and 3 for the other. That makes 40 keys in all, each
                // requested by two threads ten times over, which mixes first inserts with later
                // hits.
                memo.expand(node, model, (i + t) % 2 == 0);
            }
        });
    }
    // Joining comes before the check, so that all inserts are done, and before the vector is
    // destroyed, as destroying a thread that is still joinable ends the program.
    for (std::thread &thread : threads)
        thread.join();
    const JSONValue node(JSONValue::Object { { u"preset"_s, JSONValue(u"hero"_s) },
        { u"with"_s, JSONValue(JSONValue::Object { { u"number"_s, JSONValue(3) } }) } });
    // Number 3 with the note flag is requested by threads 1 and 3, since 3 + 1 and 3 + 3 are even,
    // so the entry must exist. It has to equal what a single direct expansion gives.
    EXPECT_EQ(memo.lookup({ node, true }), DefPresets::expand(node, model, true));
}
