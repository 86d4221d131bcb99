/*
 * Names the JSON keys of a widget and of its series once each, in the members() templates, and
 * hands reading, writing and hashing to the shared helpers that work from those lists. A widget's
 * "series" entries are objects with a key list of their own.
 */
#include "definitions/Widget.h"

#include "definitions/RecordMembers.h"

namespace vorn {

using namespace Qt::StringLiterals;

// Self is deduced, so one list serves the const object that toJSON and hash pass as well as a
// mutable one.
template <typename Self, typename Visit> void Widget::Series::members(Self &self, Visit visit)
{
    visit(u"field"_s, self.field);
    visit(u"agg"_s, self.agg);
    visit(u"label"_s, self.label);
    visit(u"kind"_s, self.kind);
}

Result<Widget::Series, QString> Widget::Series::fromJSON(const JSONValue &json, const MemberPath &path)
{
    return members::read<Series>(json, path);
}

JSONValue Widget::Series::toJSON() const
{
    return members::write(*this);
}

std::size_t Widget::Series::hash() const
{
    return members::hash(*this);
}

// A field added to the struct must be visited here too; equality picks it up by itself, this list
// does not.
template <typename Self, typename Visit> void Widget::members(Self &self, Visit visit)
{
    visit(u"widget"_s, self.widget);
    visit(u"sum"_s, self.sum);
    visit(u"count"_s, self.count);
    visit(u"period"_s, self.period);
    visit(u"goal"_s, self.goal);
    visit(u"label"_s, self.label);
    visit(u"kind"_s, self.kind);
    visit(u"by"_s, self.by);
    visit(u"series"_s, self.series);
    visit(u"bucket"_s, self.bucket);
    visit(u"range"_s, self.range);
    visit(u"ago"_s, self.ago);
}

Result<Widget, QString> Widget::fromJSON(const JSONValue &json, const MemberPath &path)
{
    return members::read<Widget>(json, path);
}

JSONValue Widget::toJSON() const
{
    return members::write(*this);
}

std::size_t Widget::hash() const
{
    return members::hash(*this);
}

} // namespace vorn
