#pragma once

#include "player/PlayerModel.h"
#include "protocol/DevicePreset.h"

namespace vorn {

// Every control bound to a field of the selected preset writes the whole preset back with that
// one field changed.
template <typename Change> void editPreset(PlayerModel &model, Change change)
{
    DevicePreset preset = model.preset();
    change(preset);
    model.setPreset(preset);
}

} // namespace vorn
