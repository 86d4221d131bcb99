#include "engine/DefRow.h"

#include "definitions/DefModel.h"
#include "definitions/Hashing.h"
#include "engine/ValueTexts.h"

namespace vorn {

namespace {

// The first and the last instant whose UTC year lies in 1 … 9999, in milliseconds since 1970.
constexpr qint64 firstFourDigitYearMSecs = -62135596800000;
constexpr qint64 lastFourDigitYearMSecs = 253402300799999;

} // namespace

std::optional<JSONValue> DefRow::value(const QString &name) const
{
    if (name == QLatin1StringView("kind")) {
        if (kind)
            return JSONValue(*kind);
        return std::nullopt;
    }
    if (name == QLatin1StringView("at")) {
        if (!at)
            return std::nullopt;
        return JSONValue(formatISODate(*at));
    }
    if (name == QLatin1StringView("images")) {
        if (images.isEmpty())
            return std::nullopt;
        JSONValue::Array texts;
        texts.reserve(images.size());
        for (const QString &image : images)
            texts.emplace_back(image);
        return JSONValue(std::move(texts));
    }
    auto it = values.find(name);
    if (it == values.end() || it->second.isNull())
        return std::nullopt;
    return it->second;
}

bool DefRow::isProperty(const QString &name)
{
    return name == QLatin1StringView("kind") || name == QLatin1StringView("at") || name == QLatin1StringView("images");
}

std::optional<SortKey> DefRow::sortKey(const QString &name) const
{
    // A row time reads as its ISO-8601 text of whole seconds, whose key is that whole second.
    // For the years such a text holds, go straight there rather than writing the text and
    // reading it back under the shared formatter lock, once per row.
    if (name == QLatin1StringView("at") && at && at->isValid()) {
        const qint64 msecs = at->toMSecsSinceEpoch();
        if (msecs >= firstFourDigitYearMSecs && msecs <= lastFourDigitYearMSecs) {
            const qint64 wholeSeconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
            return SortKey(double(wholeSeconds));
        }
    }
    if (isProperty(name)) {
        const std::optional<JSONValue> found = value(name);
        if (!found)
            return std::nullopt;
        return SortKey::of(*found);
    }
    // A row value is keyed where it is stored, without a copy.
    const auto it = values.find(name);
    if (it == values.end() || it->second.isNull())
        return std::nullopt;
    return SortKey::of(it->second);
}

bool DefRow::isDone(const DefModel &model) const
{
    std::vector<DefField> fields;
    if (source == Source::notes) {
        if (model.notes)
            fields = *model.notes;
    } else if (model.records) {
        fields = model.records->fields(kind);
    }
    for (const DefField &field : fields) {
        if (field.type != DefFieldType::Choice || !field.options)
            continue;
        auto it = values.find(field.key);
        if (it == values.end())
            continue;
        const auto text = it->second.string();
        if (!text)
            continue;
        for (const DefOption &option : *field.options) {
            if (option.done && option.value == *text)
                return true;
        }
    }
    return false;
}

std::size_t DefRow::hash() const
{
    std::size_t seed = qHash(id);
    const auto mix = [&seed](std::size_t h) { seed = hashing::combine(seed, h); };
    mix(std::size_t(source));
    mix(kind ? qHash(*kind) : 1);
    mix(at ? qHash(at->toMSecsSinceEpoch()) : 2);
    for (const auto &[key, value] : values) {
        mix(qHash(key));
        mix(value.hash());
    }
    for (const QString &image : images)
        mix(qHash(image));
    mix(qHash(index));
    mix(recordId ? qHash(*recordId) : 3);
    mix(noteId ? qHash(*noteId) : 4);
    return seed;
}

} // namespace vorn
