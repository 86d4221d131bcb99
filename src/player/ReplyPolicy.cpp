/*
 * Turns reply policies into their raw texts and back; reading searches the texts that writing
 * gives, so the two directions cannot disagree.
 */
#include "player/ReplyPolicy.h"

namespace vorn {

QString replyPolicyText(ReplyPolicy policy)
{
    switch (policy) {
    case ReplyPolicy::Done:
        return QStringLiteral("done");
    case ReplyPolicy::Failed:
        return QStringLiteral("failed");
    case ReplyPolicy::None:
        return QStringLiteral("none");
    case ReplyPolicy::Ask:
        return QStringLiteral("ask");
    }
    // Reached only by a value outside the four enumerators, which gives a null text.
    return {};
}

std::optional<ReplyPolicy> replyPolicyFromText(const QString &text)
{
    for (ReplyPolicy policy : allReplyPolicies) {
        if (replyPolicyText(policy) == text)
            return policy;
    }
    return std::nullopt;
}

} // namespace vorn
