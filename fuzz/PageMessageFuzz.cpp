#include "FuzzSupport.h"
#include "webdeck/PageMessage.h"

#include <QJsonDocument>

using namespace vorn;

namespace {

constexpr double safeLimit = 9007199254740992.0; // 2^53

bool safe(qint64 number)
{
    return double(number) >= -safeLimit && double(number) <= safeLimit;
}

} // namespace

// The input is what the page posts, as the web channel hands it over: a JSON object. Its numbers
// come out within ±2^53, and only a report of HTTP 200 carries a deck.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytes(data, size).toByteArray());
    if (!document.isObject())
        return 0;
    const std::optional<PageMessage> message = PageMessage::read(document.object());
    if (!message)
        return 0;
    if (const auto *command = std::get_if<PageMessage::Command>(&message->content))
        fuzz::require(safe(command->id), "a command id within 2^53");
    if (const auto *answer = std::get_if<PageMessage::ActionAnswer>(&message->content))
        fuzz::require(safe(qint64(answer->token)), "an action token from a number within 2^53");
    if (const auto *report = std::get_if<PageMessage::DeckReport>(&message->content)) {
        fuzz::require(safe(report->status) && safe(report->ms), "report numbers within 2^53");
        fuzz::require(!report->deck || report->status == 200, "a deck only with HTTP 200");
    }
    return 0;
}
