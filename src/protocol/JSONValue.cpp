/*
 * Parses JSON text into JSONValue trees, writes them back, and compares and hashes them. Parsing
 * feeds the events of nlohmann's SAX parser to a ValueBuilder, which keeps the open arrays and
 * objects on a stack; when an overflowing number stopped it and the caller wants such numbers
 * kept, a second parse runs over a copy with zeros in their place. Writing goes through a library
 * value built from the tree. Equality and hash both go by canonical equivalence of texts and have
 * to change together, since equal values must hash alike.
 */
#include "protocol/JSONValue.h"

#include "protocol/HashCombine.h"

#include <QHashFunctions>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <nlohmann/json.hpp>
#include <string>

namespace vorn {

namespace {

// A number token of the document that overflows a double: its place among all number tokens and
// the infinity it stands for.
struct Overflowed
{
    // Counts from 0 and includes the numbers that fit: in [1, 1e999, 2] the overflowing one has
    // ordinal 1.
    std::size_t ordinal;
    double value;
};

// The value of a number token; infinite when it overflows. Qt's reader gives 0 on overflow, and
// plain strtod follows the user's decimal separator, so this reads in the C locale.
double cLocaleDouble(QByteArrayView token)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // strtod_l needs a terminating zero, which a view into the document doesn't have.
    const std::string text(token.data(), std::size_t(token.size()));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// Whether a token is one whole JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isNumberToken(QByteArrayView token)
{
    qsizetype i = 0;
    const qsizetype n = token.size();
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && token[i] >= '0' && token[i] <= '9')
            ++i;
        return i > start;
    };
    if (i < n && token[i] == '-')
        ++i;
    // A leading 0 stands alone: for "012" the scan stops behind the 0, and the check i == n at the
    // end refuses the token.
    if (i < n && token[i] == '0')
        ++i;
    else if (!digits())
        return false;
    // Steps over the point before asking for digits, so "1." is refused.
    if (i < n && token[i] == '.' && (++i, !digits()))
        return false;
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

// nlohmann refuses a document with an overflowing number outright. To keep such numbers, each is
// replaced by 0 and noted; the builder puts the infinity back when that number's event arrives,
// since the parser reports numbers in the order of their tokens.
QByteArray withOverflowsZeroed(QByteArrayView text, std::vector<Overflowed> &overflowed)
{
    QByteArray out;
    out.reserve(text.size());
    std::size_t ordinal = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            // Strings are copied whole, so digits inside them aren't taken for numbers. A
            // backslash skips two bytes, which keeps an escaped quote from ending the string.
            const qsizetype start = i++;
            while (i < n && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            // In an unterminated string i may already stand at n, or at n + 1 after a final
            // backslash; the limit keeps the slice inside the text.
            i = std::min(i + 1, n);
            out.append(text.sliced(start, i - start));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const qsizetype start = i;
            // The run is greedy: 1-2 is taken as one token, which isNumberToken then refuses.
            while (i < n
                && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == '+'
                    || text[i] == '.' || text[i] == 'e' || text[i] == 'E'))
                ++i;
            const QByteArrayView token = text.sliced(start, i - start);
            // A malformed token stays as it is, so that the second parse refuses it too.
            const double x = isNumberToken(token) ? cLocaleDouble(token) : 0;
            // The sign survives: -1e999 is noted as minus infinity. A number too small for a
            // double isn't infinite and keeps its token.
            if (std::isinf(x)) {
                overflowed.push_back({ ordinal, x });
                out.append('0');
            } else {
                out.append(token);
            }
            ++ordinal;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

// Builds a JSONValue from the parser's events; refuses depth the value can't hold.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit ValueBuilder(std::vector<Overflowed> overflowed = {})
        : m_overflowed(std::move(overflowed))
    {
    }

    bool null() override { return add(JSONValue()); }
    bool boolean(bool val) override { return add(JSONValue(val)); }
    // Integers become doubles too, so beyond 2^53 they are rounded: 9007199254740993 is stored as
    // 9007199254740992.
    bool number_integer(number_integer_t val) override { return addNumber(double(val)); }
    bool number_unsigned(number_unsigned_t val) override { return addNumber(double(val)); }
    bool number_float(number_float_t val, const string_t &) override { return addNumber(val); }
    bool string(string_t &val) override
    {
        return add(JSONValue(QString::fromUtf8(val.data(), qsizetype(val.size()))));
    }
    // JSON text has no binary values; the interface demands the method for the library's binary
    // formats.
    bool binary(binary_t &) override { return false; }

    bool start_object(std::size_t) override { return open(Frame { {}, {}, {}, true }); }
    bool key(string_t &val) override
    {
        // The key waits in its object's frame until the value is complete. A nested object has a
        // frame of its own, so its keys don't overwrite this one.
        m_stack.back().key = QString::fromUtf8(val.data(), qsizetype(val.size()));
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Frame { {}, {}, {}, false }); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &ex) override
    {
        if (m_error.isEmpty())
            m_error = QString::fromUtf8(ex.what());
        // Tells an overflowing number from other errors, since parse starts its second pass for
        // that case alone.
        m_numberOverflowed = ex.id == numberOverflowError;
        return false;
    }

    std::optional<JSONValue> result;
    QString m_error;
    // The parse stopped at a number that overflows a double.
    bool m_numberOverflowed = false;

private:
    struct Frame
    {
        JSONValue::Array items;
        JSONValue::Object members;
        QString key;
        bool isObject;
    };

    bool open(Frame frame)
    {
        // The check comes before the push, so no more than maxDepth containers are open at once.
        // That also bounds the recursion of writing, comparing and hashing a parsed value.
        if (int(m_stack.size()) >= JSONValue::maxDepth) {
            m_error = QStringLiteral("The document nests deeper than %1 levels.").arg(JSONValue::maxDepth);
            return false;
        }
        m_stack.push_back(std::move(frame));
        return true;
    }
    bool close()
    {
        // The frame leaves the stack before add runs, because add puts the value into whatever is
        // on top then: the enclosing container, or the result when the stack is empty.
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        return frame.isObject ? add(JSONValue(std::move(frame.members)))
                              : add(JSONValue(std::move(frame.items)));
    }
    static constexpr int numberOverflowError = 406;

    bool addNumber(double x)
    {
        // The entries are in ascending order of ordinal, so one index moving forward finds them.
        // For [1, 1e999, 2] the entry with ordinal 1 matches when m_numbers is 1, and the 0 read
        // from the copy turns back into infinity. In the first pass the list is empty and numbers
        // go through unchanged.
        if (m_next < m_overflowed.size() && m_overflowed[m_next].ordinal == m_numbers) {
            x = m_overflowed[m_next].value;
            ++m_next;
        }
        ++m_numbers;
        return add(JSONValue(x));
    }
    bool add(JSONValue value)
    {
        if (m_stack.empty()) {
            result = std::move(value);
        } else if (m_stack.back().isObject) {
            // The last of repeated keys wins: {"a":1,"a":2} keeps 2.
            m_stack.back().members.insert_or_assign(std::move(m_stack.back().key), std::move(value));
        } else {
            m_stack.back().items.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Frame> m_stack;
    std::vector<Overflowed> m_overflowed;
    std::size_t m_next = 0; // the next entry of m_overflowed
    std::size_t m_numbers = 0; // numbers seen so far
};

// A whole double within the exactly representable range is written without a fraction.
bool isSmallWholeNumber(double x)
{
    // 9007199254740992 is 2^53, up to which a double holds each integer exactly. Infinity equals
    // its own trunc and is turned away by the size check.
    return std::trunc(x) == x && std::fabs(x) <= 9007199254740992.0;
}

std::optional<nlohmann::json> toLibraryValue(const JSONValue &value)
{
    switch (value.kind()) {
    case JSONValue::Kind::String:
        return nlohmann::json(value.string()->toStdString());
    case JSONValue::Kind::Number: {
        const double x = *value.number();
        // An infinity kept by Overflow::KeepInfinite ends here. The nullopt passes up through the
        // enclosing arrays and objects and fails the whole serialize, where the library's own dump
        // would write null.
        if (!std::isfinite(x))
            return std::nullopt;
        // As an integer, 5.0 is written as 5. Negative zero is written as 0, which compares equal
        // to it.
        if (isSmallWholeNumber(x))
            return nlohmann::json(std::int64_t(x));
        return nlohmann::json(x);
    }
    case JSONValue::Kind::Bool:
        return nlohmann::json(*value.boolean());
    case JSONValue::Kind::Array: {
        nlohmann::json out = nlohmann::json::array();
        for (const JSONValue &item : *value.array()) {
            auto converted = toLibraryValue(item);
            if (!converted)
                return std::nullopt;
            out.push_back(std::move(*converted));
        }
        return out;
    }
    case JSONValue::Kind::Object: {
        nlohmann::json out = nlohmann::json::object();
        for (const auto &[key, member] : *value.object()) {
            auto converted = toLibraryValue(member);
            if (!converted)
                return std::nullopt;
            // The library's default object sorts its keys by their UTF-8 bytes, so members are
            // written in that order and not in that of the source text.
            out[key.toStdString()] = std::move(*converted);
        }
        return out;
    }
    case JSONValue::Kind::Null:
        return nlohmann::json(nullptr);
    }
    return std::nullopt;
}

const JSONValue &nullValue()
{
    // Static, so that operator[] and at can return a reference that outlives the call.
    static const JSONValue value;
    return value;
}

} // namespace

namespace {

Result<JSONValue, QString> build(QByteArrayView utf8, ValueBuilder &builder)
{
    // The last two arguments demand that the text ends after the value, so "1 2" is refused, and
    // turn comments into errors.
    const bool ok = nlohmann::json::sax_parse(
        utf8.begin(), utf8.end(), &builder, nlohmann::json::input_format_t::json, true, false);
    if (!ok || !builder.result)
        return Result<JSONValue, QString>::failure(
            builder.m_error.isEmpty() ? QStringLiteral("Not JSON.") : builder.m_error);
    return *std::move(builder.result);
}

} // namespace

Result<JSONValue, QString> JSONValue::parse(QByteArrayView utf8, Overflow overflow)
{
    ValueBuilder builder;
    auto result = build(utf8, builder);
    if (result.ok() || overflow == Overflow::Fail || !builder.m_numberOverflowed)
        return result;
    // Rare: only documents that hold an overflowing number pay for the second pass.
    std::vector<Overflowed> overflowed;
    const QByteArray zeroed = withOverflowsZeroed(utf8, overflowed);
    // Needs a fresh builder: the first one stopped midway and may still hold open frames and its
    // error.
    ValueBuilder tolerant(std::move(overflowed));
    return build(zeroed, tolerant);
}

Result<QByteArray, QString> JSONValue::serialize() const
{
    const auto converted = toLibraryValue(*this);
    if (!converted)
        return Result<QByteArray, QString>::failure(QStringLiteral("A number is not finite."));
    // Arguments: -1 writes without line breaks or blanks, false leaves characters beyond ASCII as
    // UTF-8, and replace puts U+FFFD for invalid UTF-8 where the default would throw.
    const std::string text = converted->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::optional<QString> JSONValue::string() const
{
    if (const auto *text = std::get_if<QString>(&m_value))
        return *text;
    return std::nullopt;
}

std::optional<double> JSONValue::number() const
{
    if (const auto *x = std::get_if<double>(&m_value))
        return *x;
    return std::nullopt;
}

std::optional<bool> JSONValue::boolean() const
{
    if (const auto *flag = std::get_if<bool>(&m_value))
        return *flag;
    return std::nullopt;
}

std::optional<std::int64_t> JSONValue::integer() const
{
    const auto x = number();
    // 2^63 itself is out of range; -2^63 is in it. NaN fails every comparison.
    if (!x || !(*x >= -9223372036854775808.0 && *x < 9223372036854775808.0) || std::trunc(*x) != *x)
        return std::nullopt;
    // The range check has to come first, since converting a double that doesn't fit the integer
    // type is undefined behavior.
    return std::int64_t(*x);
}

const JSONValue::Array *JSONValue::array() const
{
    // The pointer is borrowed: it is good only as long as some value that shares the array lives.
    if (const auto *items = std::get_if<std::shared_ptr<const Array>>(&m_value))
        return items->get();
    return nullptr;
}

const JSONValue::Object *JSONValue::object() const
{
    if (const auto *members = std::get_if<std::shared_ptr<const Object>>(&m_value))
        return members->get();
    return nullptr;
}

const JSONValue *JSONValue::find(const QString &key) const
{
    const Object *members = object();
    if (!members)
        return nullptr;
    const auto it = members->find(key);
    return it == members->end() ? nullptr : &it->second;
}

const JSONValue &JSONValue::operator[](const QString &key) const
{
    const JSONValue *member = find(key);
    // The null value is no object either, so value["a"]["b"] gives null when "a" is missing. An
    // absent member and a null one look the same here; find tells them apart.
    return member ? *member : nullValue();
}

const JSONValue &JSONValue::at(std::size_t index) const
{
    const Array *items = array();
    return items && index < items->size() ? (*items)[index] : nullValue();
}

QString nfc(const QString &text)
{
    // Nothing below U+0300 composes or decomposes under NFC.
    for (QChar c : text) {
        if (c.unicode() >= 0x0300)
            return text.normalized(QString::NormalizationForm_C);
    }
    return text;
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    // Normalizes only texts that differ. The single character U+00E9 and the pair "e", U+0301
    // differ at first and are equal once nfc has composed the pair.
    return a == b || nfc(a) == nfc(b);
}

namespace {

bool objectsEqual(const JSONValue::Object &a, const JSONValue::Object &b)
{
    if (a.size() != b.size())
        return false;
    bool sameKeys = true;
    for (const auto &[key, value] : a) {
        // The first pass looks keys up as they are spelled, which spares the normalizing in the
        // usual case; a key that isn't found leads to the second pass.
        const auto it = b.find(key);
        if (it == b.end()) {
            sameKeys = false;
            break;
        }
        if (!(value == it->second))
            return false;
    }
    if (sameKeys)
        return true;
    // Keys that differ only in their Unicode composition still name the same member.
    std::map<QString, const JSONValue *> normalized;
    for (const auto &[key, value] : b)
        normalized.emplace(nfc(key), &value);
    if (normalized.size() != b.size())
        return false;
    for (const auto &[key, value] : a) {
        const auto it = normalized.find(nfc(key));
        if (it == normalized.end() || !(value == *it->second))
            return false;
    }
    return true;
}

} // namespace

bool operator==(const JSONValue &a, const JSONValue &b)
{
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case JSONValue::Kind::String:
        return canonicallyEqual(std::get<QString>(a.m_value), std::get<QString>(b.m_value));
    case JSONValue::Kind::Number:
        return *a.number() == *b.number();
    case JSONValue::Kind::Bool:
        return *a.boolean() == *b.boolean();
    case JSONValue::Kind::Array:
        // Values that share one array are equal without a walk through its items.
        return a.array() == b.array() || *a.array() == *b.array();
    case JSONValue::Kind::Object:
        return a.object() == b.object() || objectsEqual(*a.object(), *b.object());
    case JSONValue::Kind::Null:
        return true;
    }
    return false;
}

std::size_t JSONValue::hash() const
{
    // Starting from the kind sets values of different kinds apart, such as false and an empty
    // array.
    std::size_t seed = std::size_t(kind());
    switch (kind()) {
    case Kind::String:
        // Hashes the composed form, because texts that differ only in composition compare equal.
        return hashCombine(seed, qHash(nfc(std::get<QString>(m_value))));
    case Kind::Number: {
        const double x = *number();
        // 0.0 and -0.0 compare equal, so both are hashed as 0.0.
        return hashCombine(seed, std::hash<double> {}(x == 0 ? 0.0 : x));
    }
    case Kind::Bool:
        return hashCombine(seed, *boolean() ? 1 : 0);
    case Kind::Array:
        // Items are folded in by position, so [1,2] and [2,1] go through different steps, unlike
        // the members of an object below.
        seed = hashCombine(seed, array()->size());
        for (const JSONValue &item : *array())
            seed = hashCombine(seed, item.hash());
        return seed;
    case Kind::Object: {
        std::size_t combined = 0;
        for (const auto &[key, value] : *object())
            combined += hashCombine(qHash(nfc(key)), value.hash()); // sum: independent of order
        return hashCombine(seed, combined);
    }
    case Kind::Null:
        return seed;
    }
    return seed;
}

} // namespace vorn
