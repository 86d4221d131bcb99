#pragma once

namespace vorn {

// The simulated network of the emulated device, applied to deck requests: by the screen client
// on the native form and by the page's injected script on the html form.
struct NetworkConditions
{
    // The network is down: deck requests fail at once.
    bool offline = false;
    // Seconds slept before each deck request; zero or less means none.
    double delay = 0;

    friend bool operator==(const NetworkConditions &, const NetworkConditions &) = default;
};

} // namespace vorn
