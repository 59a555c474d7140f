#include "PressPairing.h"

#include <gtk/gtk.h>

#include <cstdlib>

bool PressPairing::TakeCurrentPress()
{
    GdkEvent* event = gtk_get_current_event();
    if (!event)
        return false;
    const bool press = gdk_event_get_event_type(event) == GDK_BUTTON_PRESS;
    const std::uint32_t time = gdk_event_get_time(event);
    double x = 0, y = 0;
    gdk_event_get_root_coords(event, &x, &y);
    gdk_event_free(event);
    if (!press)
        return false;
    gint maxInterval = 400, maxDistance = 5;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-double-click-time", &maxInterval, "gtk-double-click-distance", &maxDistance,
                     nullptr);
    return TakePress(time, static_cast<int>(x), static_cast<int>(y), maxInterval, maxDistance);
}

bool PressPairing::TakePress(std::uint32_t time, int x, int y, int maxInterval, int maxDistance)
{
    // Unsigned: a clock that wrapped round still gives the interval, one that
    // went back gives a huge one.
    const bool pairs = m_waiting && time - m_time <= static_cast<std::uint32_t>(maxInterval) &&
                       std::abs(x - m_x) <= maxDistance && std::abs(y - m_y) <= maxDistance;
    // A pair is done with; a third press starts a new one.
    m_waiting = !pairs;
    m_time = time;
    m_x = x;
    m_y = y;
    return pairs;
}
