#pragma once

#include "player/ReceivedCommand.h"

#include <QWidget>

namespace vorn {

class PlayerModel;

// One received command: its name and recorded reply, its arguments, when and how it came, and
// while it is parked for a manual answer the buttons "Done", "Failed" and "No reply".
class CommandRow : public QWidget
{
    Q_OBJECT

public:
    CommandRow(PlayerModel &model, const ReceivedCommand &record, QWidget *parent = nullptr);
};

} // namespace vorn
