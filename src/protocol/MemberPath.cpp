/*
 * Builds the text recursively, parent first, then appends an index in brackets or a dotted key.
 */
#include "protocol/MemberPath.h"

namespace vorn {

QString MemberPath::text() const
{
    if (!m_parent)
        return {};
    const QString parent = m_parent->text();
    if (!m_key)
        return parent + u'[' + QString::number(m_index) + u']';
    return parent.isEmpty() ? *m_key : parent + u'.' + *m_key;
}

} // namespace vorn
