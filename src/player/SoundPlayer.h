#pragma once

#include <QString>

namespace vorn {

// Plays one of the named chime sounds ("Sosumi", "Tink", "Glass"). A sound the system
// lacks plays nothing; that is no error.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &name) = 0;
};

} // namespace vorn
