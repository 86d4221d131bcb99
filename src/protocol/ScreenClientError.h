#pragma once

#include <QString>

namespace vorn {

// The screen client's own errors, with the fixed texts the log and the screen show.
class ScreenClientError
{
public:
    enum class Kind { Status, Offline, NoCookie };

    // An answer other than the one the call needs; 0 when it was not an HTTP answer.
    static ScreenClientError status(int code) { return ScreenClientError(Kind::Status, code); }
    static ScreenClientError offline() { return ScreenClientError(Kind::Offline, 0); }
    static ScreenClientError noCookie() { return ScreenClientError(Kind::NoCookie, 0); }

    Kind kind() const { return m_kind; }
    // The status code of a Status error; 0 for the other kinds.
    int statusCode() const { return m_status; }
    // "HTTP 500.", "Offline (simulated)." or "The server gave no device cookie."
    QString description() const;

    friend bool operator==(const ScreenClientError &, const ScreenClientError &) = default;

private:
    ScreenClientError(Kind kind, int status)
        : m_kind(kind)
        , m_status(status)
    {
    }

    Kind m_kind;
    int m_status;
};

} // namespace vorn
