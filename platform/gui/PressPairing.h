#pragma once
// Pairs single presses into double-clicks, for a toolkit control that reports
// each press alone (the notification-area icon on GTK): a press completes a
// double-click when it follows the last unpaired press within the toolkit's
// double-click time and distance, by the X server's clock.
#include <cstdint>

class PressPairing {
public:
    // The button press the toolkit is delivering now, with the toolkit's
    // double-click settings; true when it completes a double-click. Outside a
    // press event nothing pairs.
    bool TakeCurrentPress();
    // A press at the server time (milliseconds) and screen position.
    bool TakePress(std::uint32_t time, int x, int y, int maxInterval, int maxDistance);

private:
    bool m_waiting = false;  // a press waits for its second
    std::uint32_t m_time = 0;
    int m_x = 0, m_y = 0;
};
