/*
 * Builds the log text from the event's byte count and the reader's own constant, so the limit
 * named follows CommandEventReader.
 */
#include "protocol/OversizedEvent.h"

#include "protocol/CommandEventReader.h"

namespace vorn {

QString OversizedEvent::description() const
{
    return QStringLiteral("Dropped an event of ") + QString::number(bytes)
        + QStringLiteral(" bytes, over the limit of ")
        + QString::number(CommandEventReader::maxEventDataBytes) + u'.';
}

} // namespace vorn
