#pragma once

#include "protocol/DevicePreset.h"

#include <QWidget>

namespace vorn {

// A screen the stage shows: laid out at the preset's pixel size and drawn at the stage's scale.
// The stage keeps one for as long as its identity holds and hands it each change of the preset.
class ScaledScreenWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void setPreset(const DevicePreset &preset) = 0;
    virtual void setScale(double scale) = 0;
};

} // namespace vorn
