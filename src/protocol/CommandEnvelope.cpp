/*
 * Reads a command from JSON, writes it back, and compares, hashes and summarises it. Reading
 * checks "v", the four texts, "args" and "expires_at" in that order and stops at the first
 * problem, so an error names one key. Comparing, hashing and writing all take the arguments
 * through argsAsJSON, so they work on the same form of them. Equality and hash also have to treat
 * texts alike, because the envelope can be a key in a hashed container.
 */
#include "protocol/CommandEnvelope.h"

#include "protocol/HashCombine.h"

#include <QHashFunctions>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace vorn {

namespace {

using Failure = Result<CommandEnvelope, QString>;

// The key is put in quotes before the problem: "v" with "is missing." gives: Command "v" is
// missing.
Failure fail(const QString &key, const QString &problem)
{
    return Failure::failure(QStringLiteral("Command \"") + key + QStringLiteral("\" ") + problem);
}

JSONValue argsAsJSON(const CommandEnvelope::Args &args)
{
    JSONValue::Object members;
    for (const auto &[key, value] : args)
        members.emplace(key, value.toJSON());
    return JSONValue(std::move(members));
}

QByteArray quoted(const QString &text)
{
    return JSONValue(text).serialize().value(); // a text always writes
}

} // namespace

Result<CommandEnvelope, QString> CommandEnvelope::fromJSON(const JSONValue &value)
{
    if (!value.isObject())
        return Failure::failure(QStringLiteral("Command is not an object."));
    CommandEnvelope envelope;

    // For a required key, null counts as missing; a value of the wrong kind gets its own message.
    const JSONValue *v = value.find(QStringLiteral("v"));
    if (!v || v->isNull())
        return fail(QStringLiteral("v"), QStringLiteral("is missing."));
    const auto version = v->integer();
    if (!version)
        return fail(QStringLiteral("v"), QStringLiteral("is not a whole number."));
    envelope.v = *version;

    // Pairs each required text key with the field it fills. The pointers lead into the local
    // envelope, which stays in place while the loop runs.
    const std::pair<const char16_t *, QString *> texts[] = {
        { u"type", &envelope.type },
        { u"id", &envelope.id },
        { u"module", &envelope.module },
        { u"action", &envelope.action },
    };
    for (const auto &[name, field] : texts) {
        const QString key = QString::fromUtf16(name);
        const JSONValue *member = value.find(key);
        if (!member || member->isNull())
            return fail(key, QStringLiteral("is missing."));
        const auto text = member->string();
        if (!text)
            return fail(key, QStringLiteral("is not a text."));
        *field = *text;
    }

    const JSONValue *args = value.find(QStringLiteral("args"));
    if (!args || args->isNull())
        return fail(QStringLiteral("args"), QStringLiteral("is missing."));
    const JSONValue::Object *members = args->object();
    if (!members)
        return fail(QStringLiteral("args"), QStringLiteral("is not an object."));
    for (const auto &[key, member] : *members)
        envelope.args.emplace(key, ScreenValue::fromJSON(member));

    // Absent and null both leave expiresAt empty. For any other value that is not a text, string()
    // gives none, and the check below turns that into a failure.
    if (const JSONValue *expires = value.find(QStringLiteral("expires_at")); expires && !expires->isNull()) {
        envelope.expiresAt = expires->string();
        if (!envelope.expiresAt)
            return fail(QStringLiteral("expires_at"), QStringLiteral("is not a text."));
    }
    return envelope;
}

Result<CommandEnvelope, QString> CommandEnvelope::parse(QByteArrayView utf8)
{
    const auto json = JSONValue::parse(utf8, JSONValue::Overflow::KeepInfinite);
    if (!json.ok())
        return Failure::failure(json.error());
    return fromJSON(json.value());
}

Result<QByteArray, QString> CommandEnvelope::serialize() const
{
    // The arguments are written first because they are the only part that can fail; their error is
    // returned before any output is built.
    const auto writtenArgs = argsAsJSON(args).serialize();
    if (!writtenArgs.ok())
        return writtenArgs;
    QByteArray out = "{\"v\":" + QByteArray::number(qlonglong(v));
    out += ",\"type\":" + quoted(type);
    out += ",\"id\":" + quoted(id);
    out += ",\"module\":" + quoted(module);
    out += ",\"action\":" + quoted(action);
    out += ",\"args\":" + writtenArgs.value();
    if (expiresAt)
        out += ",\"expires_at\":" + quoted(*expiresAt);
    out += '}';
    return out;
}

QString CommandEnvelope::argsSummary() const
{
    // Keys sort by the Unicode scalar values of their NFC form; UTF-16 order would put
    // supplementary characters before U+E000..U+FFFF.
    std::vector<std::pair<QList<uint>, const Args::value_type *>> sorted;
    sorted.reserve(args.size());
    // Each entry pairs the sort key with a pointer into args, so the summary shows the key as it
    // was received, not its NFC form. The pointers hold because args does not change here.
    for (const auto &entry : args)
        sorted.emplace_back(nfc(entry.first).toUcs4(), &entry);
    // Code points are compared one by one: U+FF5E comes before U+1F600, although the latter's
    // first UTF-16 unit, D83D, is smaller. Keys with the same NFC form tie, and the stable sort
    // leaves them in map order.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList pieces;
    pieces.reserve(qsizetype(sorted.size()));
    for (const auto &[order, entry] : sorted)
        pieces.append(entry->first + QStringLiteral(": ") + entry->second.description());
    return pieces.join(QStringLiteral(", "));
}

bool operator==(const CommandEnvelope &a, const CommandEnvelope &b)
{
    // Expiries match when both are absent or both hold equal texts; an absent one differs from an
    // empty text.
    const auto sameExpiry = a.expiresAt.has_value() == b.expiresAt.has_value()
        && (!a.expiresAt || canonicallyEqual(*a.expiresAt, *b.expiresAt));
    return a.v == b.v && canonicallyEqual(a.type, b.type) && canonicallyEqual(a.id, b.id)
        && canonicallyEqual(a.module, b.module) && canonicallyEqual(a.action, b.action) && sameExpiry
        && argsAsJSON(a.args) == argsAsJSON(b.args);
}

// Must cover no more than operator== compares. Texts are hashed in NFC because equality is
// canonical: "é" as one code point and as "e" with a combining accent are equal and so need the
// same hash.
std::size_t CommandEnvelope::hash() const
{
    std::size_t seed = std::hash<std::int64_t> {}(v);
    for (const QString *text : { &type, &id, &module, &action })
        seed = hashCombine(seed, qHash(nfc(*text)));
    seed = hashCombine(seed, argsAsJSON(args).hash());
    // Mixing in the presence first sets an absent expiry apart from an empty text.
    seed = hashCombine(seed, expiresAt ? 1 : 0);
    if (expiresAt)
        seed = hashCombine(seed, qHash(nfc(*expiresAt)));
    return seed;
}

} // namespace vorn
