#pragma once

#include "player/SoundPlayer.h"

#include <QStringList>

namespace vorn::test {

// Records the names of the sounds played instead of playing them.
class RecordingSounds : public SoundPlayer
{
public:
    void play(const QString &name) override { played.append(name); }
    QStringList played;
};

} // namespace vorn::test
