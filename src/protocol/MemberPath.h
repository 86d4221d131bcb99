#pragma once

#include <QString>
#include <cstddef>

namespace vorn {

// Where a value sits in a JSON document ("kitchen.steps[2]"), spelled out only when a failure
// names it, so that reading builds no text on the way down. A path refers to its parent and its
// key, so it lives no longer than the reading that made it.
class MemberPath
{
public:
    // The document itself.
    MemberPath() = default;
    MemberPath(const MemberPath &parent, const QString &key)
        : m_parent(&parent)
        , m_key(&key)
    {
    }
    MemberPath(const MemberPath &parent, std::size_t index)
        : m_parent(&parent)
        , m_index(index)
    {
    }

    bool isDocument() const { return !m_parent; }
    // Empty for the document; a member of the document is its bare key.
    QString text() const;

private:
    const MemberPath *m_parent = nullptr;
    const QString *m_key = nullptr;
    std::size_t m_index = 0;
};

} // namespace vorn
