/*
 * Plays a chime by mapping its name to an event of the desktop's sound theme and handing that to
 * libcanberra. The context is made at the first known name and kept until destruction; a failed
 * attempt is remembered and not repeated.
 */
#include "app/CanberraSoundPlayer.h"

#include "app/Logging.h"

#include <canberra.h>

namespace vorn {

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (m_context)
        ca_context_destroy(m_context);
}

std::optional<QString> CanberraSoundPlayer::themeSound(const QString &name)
{
    if (name == QLatin1String("Sosumi"))
        return QStringLiteral("dialog-warning");
    if (name == QLatin1String("Tink"))
        return QStringLiteral("message");
    if (name == QLatin1String("Glass"))
        return QStringLiteral("complete");
    return std::nullopt;
}

ca_context *CanberraSoundPlayer::context()
{
    // After a failure m_context is null, so this one return serves both cases.
    if (m_context || m_unavailable)
        return m_context;
    if (ca_context_create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        m_unavailable = true;
        qCDebug(lcApp) << "No event sound context; chimes stay silent.";
        return nullptr;
    }
    ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Vorn Player",
        CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
    return m_context;
}

void CanberraSoundPlayer::play(const QString &name)
{
    const std::optional<QString> sound = themeSound(name);
    if (!sound)
        return;
    ca_context *chimes = context();
    if (!chimes)
        return;
    const QByteArray id = sound->toUtf8();
    // The call does not wait for the sound to end. The closing null pointer ends the property list
    // and must stay last.
    const int result = ca_context_play(chimes, 0, CA_PROP_EVENT_ID, id.constData(), nullptr);
    if (result != CA_SUCCESS)
        qCDebug(lcApp) << "Chime" << name << "stayed silent:" << ca_strerror(result);
}

} // namespace vorn
