#pragma once

#include "protocol/ScreenClientError.h"

#include <QString>
#include <optional>

namespace vorn {

// Why a call of the screen client failed: one of the client's own errors, or an error that passes
// through the client with its own text (the HTTP transport's, the deck reader's), or the caller's
// cancellation during the simulated network delay. A request cancelled in flight ends as a
// transport failure, like any other aborted request.
class ScreenClientFailure
{
public:
    enum class Kind { Client, Transport, Decoding, Cancelled };

    ScreenClientFailure(ScreenClientError error)
        : m_kind(Kind::Client)
        , m_error(error)
    {
    }
    static ScreenClientFailure transport(QString text) { return { Kind::Transport, std::move(text) }; }
    static ScreenClientFailure decoding(QString text) { return { Kind::Decoding, std::move(text) }; }
    static ScreenClientFailure cancelled() { return { Kind::Cancelled, QStringLiteral("Cancelled.") }; }

    Kind kind() const { return m_kind; }
    bool isCancelled() const { return m_kind == Kind::Cancelled; }
    // The client's own error; none for the errors that pass through.
    std::optional<ScreenClientError> clientError() const { return m_error; }
    // The user-readable text: the client's fixed texts, or the passed-through error's own.
    QString description() const { return m_error ? m_error->description() : m_text; }

private:
    ScreenClientFailure(Kind kind, QString text)
        : m_kind(kind)
        , m_text(std::move(text))
    {
    }

    Kind m_kind;
    std::optional<ScreenClientError> m_error;
    QString m_text;
};

} // namespace vorn
