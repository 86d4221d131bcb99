/*
 * Splits rows into titled sections, either by the value of a field or by a calendar unit.
 * DefSection::group picks the way from the shape of the rule, and both ways gather rows through
 * Groups, which appends each row to the section with its id and writes a title only when that
 * section is new. Field sections are then put into category order, whereas time sections stay in
 * the order in which their units first occur, so there the order of the input rows decides the
 * order of the sections.
 */
#include "engine/DefSection.h"

#include "engine/CategoryOrder.h"
#include "engine/DefQueryContext.h"
#include "engine/RowFieldReader.h"
#include "engine/ValueTexts.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

// Groups in first-occurrence order; the first row of a group fixes its title.
class Groups
{
public:
    // The value travels beside the section because byField needs it for ordering once all rows are
    // placed. Time grouping leaves it empty.
    struct Group
    {
        DefSection section;
        CategoryValue value;
    };

    // The title comes as a callback so that it is formatted once per group, not once per row: 500
    // rows in 4 groups write 4 titles.
    void add(const QString &id, const std::function<QString()> &title, const CategoryValue &value,
        const DefRow &row)
    {
        // The index stored is the place the new group is about to take, so the push_back must
        // follow before anything else changes m_groups. Positions stay right when the vector
        // grows, where pointers would not.
        auto [it, added] = m_index.try_emplace(id, m_groups.size());
        if (added)
            m_groups.push_back({ DefSection { id, title(), {} }, value });
        m_groups[it->second].section.rows.push_back(row);
    }

    std::vector<Group> &groups() { return m_groups; }

    // Callable only on an expiring Groups, because it moves the sections out and leaves the groups
    // hollow.
    std::vector<DefSection> sections() &&
    {
        std::vector<DefSection> result;
        result.reserve(m_groups.size());
        for (Group &group : m_groups)
            result.push_back(std::move(group.section));
        return result;
    }

private:
    std::unordered_map<QString, std::size_t> m_index;
    std::vector<Group> m_groups;
};

// Text is returned bare, without JSON quotes; other values are written as JSON. A value that
// cannot be written gives an empty title.
QString plainText(const JSONValue &value)
{
    if (auto text = value.string())
        return *text;
    auto written = value.serialize();
    return written.ok() ? QString::fromUtf8(written.value()) : QString();
}

std::vector<DefSection> byField(
    const DefQueryContext &context, const std::vector<DefRow> &rows, const QString &field)
{
    const bool byKind = field == u"kind";
    const std::optional<DefField> modelField = byKind ? std::nullopt : context.model.field(field);
    Groups groups;
    RowFieldReader reader(field);
    for (const DefRow &row : rows) {
        // The kind is taken from the row's own member and other fields through the reader. Either
        // way an absent value ends up as none and lands in the "~" group.
        const CategoryValue value
            = byKind ? (row.kind ? CategoryValue(JSONValue(*row.kind)) : std::nullopt) : reader.value(row);
        if (!value) {
            groups.add(
                u"~"_s, [] { return u"None"_s; }, std::nullopt, row);
            continue;
        }
        groups.add(
            categoryKey(value),
            [&] {
                if (byKind)
                    return categoryLabel(context.model, field, value);
                // plainText is the last resort, for a value the board's format has no text for.
                return context.format.valueText(value, modelField ? &*modelField : nullptr, {})
                    .value_or(plainText(*value));
            },
            value, row);
    }

    // Collected in first-occurrence order, with none standing for the "~" group. groupValues finds
    // the same values by section id, which categoryIndex needs to rank a group.
    std::vector<CategoryValue> firstValues;
    std::map<QString, CategoryValue> groupValues;
    for (const Groups::Group &group : groups.groups()) {
        firstValues.push_back(group.value);
        groupValues.emplace(group.section.id, group.value);
    }
    const std::vector<CategoryValue> order = categoryOrder(context.model, field, firstValues);
    std::vector<std::pair<qsizetype, std::size_t>> ranks;
    for (std::size_t i = 0; i < groups.groups().size(); ++i)
        ranks.emplace_back(categoryIndex(groups.groups()[i].section.id, order, groupValues), i);
    // Stability keeps groups of equal rank in first-occurrence order: ranks 2, 0, 2 give groups 1,
    // 0, 2.
    std::stable_sort(
        ranks.begin(), ranks.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    std::vector<DefSection> sorted;
    sorted.reserve(ranks.size());
    // Every index occurs once in ranks, so no section is moved from twice.
    for (const auto &[rank, i] : ranks)
        sorted.push_back(std::move(groups.groups()[i].section));
    return sorted;
}

// A row's "at" is used as stored, without a trip through text. Other fields must hold text, read
// first as a full ISO date and then as a bare day; a number gives none.
std::optional<QDateTime> dateOf(const DefRow &row, const QString &field)
{
    if (field == u"at")
        return row.at;
    const std::optional<JSONValue> value = row.value(field);
    const std::optional<QString> text = value ? value->string() : std::nullopt;
    if (!text)
        return std::nullopt;
    if (auto date = parseISODate(*text))
        return date;
    return parseDay(*text);
}

DefFormat::Unit sectionUnit(const JSONValue &timeUnit)
{
    const std::optional<QString> name = timeUnit.string();
    if (name == u"yearmonthdate")
        return DefFormat::Unit::day;
    if (name == u"yearmonth")
        return DefFormat::Unit::month;
    if (name == u"year")
        return DefFormat::Unit::year;
    // The fallback for a missing, non-text or unknown unit, since an empty optional equals none of
    // the names above.
    return DefFormat::Unit::week;
}

QString timeTitle(const DefFormat &format, const QDateTime &start, DefFormat::Unit unit)
{
    switch (unit) {
    case DefFormat::Unit::hour:
    case DefFormat::Unit::day:
        return format.dayLabel(start);
    case DefFormat::Unit::week:
        return u"Week of "_s + format.dayLabel(start);
    case DefFormat::Unit::month:
        return format.dateText(u"yMMMM", start);
    // Written without digit grouping. The year is the one in the board's time zone, which can
    // differ from the UTC year near New Year.
    case DefFormat::Unit::year:
        return QString::number(format.calendar.year(start));
    }
    return {};
}

std::vector<DefSection> byTime(
    const DefQueryContext &context, const std::vector<DefRow> &rows, const JSONValue &rule)
{
    // A rule without a field groups by row time, so {"timeUnit": "yearmonth"} gives months of
    // "at".
    const QString field = rule[u"field"_s].string().value_or(u"at"_s);
    const DefFormat::Unit unit = sectionUnit(rule[u"timeUnit"_s]);
    Groups groups;
    for (const DefRow &row : rows) {
        const std::optional<QDateTime> date = dateOf(row, field);
        if (!date || !date->isValid()) {
            groups.add(
                u"~"_s, [] { return u"No date"_s; }, std::nullopt, row);
            continue;
        }
        // Rows of the same unit share one start, and so one id: 09:00 and 17:00 on the same day
        // both reduce to that day's first moment.
        const QDateTime start = context.format.startOfUnit(*date, unit);
        groups.add(
            secondsKey(double(start.toMSecsSinceEpoch()) / 1000.0),
            [&] { return timeTitle(context.format, start, unit); }, std::nullopt, row);
    }
    return std::move(groups).sections();
}

} // namespace

std::vector<DefSection> DefSection::group(
    const DefQueryContext &context, const std::vector<DefRow> &rows, const std::optional<JSONValue> &rule)
{
    // Without a rule there is one section even for no rows, unlike a rule of an unsupported shape,
    // which gives none when there are no rows.
    if (!rule)
        return { DefSection { QString(), QString(), rows } };
    if (auto field = rule->string())
        return byField(context, rows, *field);
    if (rule->isObject())
        return byTime(context, rows, *rule);
    if (rows.empty())
        return {};
    return { DefSection { QString(), QString(), rows } };
}

} // namespace vorn
