#pragma once

#include "player/SoundPlayer.h"

#include <optional>

struct ca_context;

namespace vorn {

// Plays the chimes through the desktop's event sounds (libcanberra, freedesktop sound theme).
// Each chime name stands for one theme sound; without a sound server or an audio device the
// chime is silent, which is no error.
class CanberraSoundPlayer final : public SoundPlayer
{
public:
    CanberraSoundPlayer() = default;
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer &) = delete;
    CanberraSoundPlayer &operator=(const CanberraSoundPlayer &) = delete;

    void play(const QString &name) override;

    // The theme sound a chime name stands for; none for a name that is no chime.
    static std::optional<QString> themeSound(const QString &name);

private:
    // Made at the first chime, so a player that never chimes never talks to a sound server.
    ca_context *context();

    ca_context *m_context = nullptr;
    bool m_unavailable = false;
};

} // namespace vorn
