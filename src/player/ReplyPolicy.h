#pragma once

#include <QString>
#include <array>
#include <optional>

namespace vorn {

// How the player answers a newly received command; the developer panel chooses it.
enum class ReplyPolicy { Done, Failed, None, Ask };

// Every policy in the order the panel's picker lists them.
inline constexpr std::array<ReplyPolicy, 4> allReplyPolicies { ReplyPolicy::Done, ReplyPolicy::Failed,
    ReplyPolicy::None, ReplyPolicy::Ask };

QString replyPolicyText(ReplyPolicy policy);
// Exactly the four raw texts, case-sensitively; anything else is no policy.
std::optional<ReplyPolicy> replyPolicyFromText(const QString &text);

} // namespace vorn
