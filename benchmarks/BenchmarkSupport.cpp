#include "BenchmarkSupport.h"

#include <gdk/gdk.h>
#include <wx/app.h>

#include <algorithm>

void Settle()
{
    for (int i = 0; i < 100; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        if (!wxTheApp->ProcessIdle())
            break;
    }
    gdk_display_sync(gdk_display_get_default());
    wxTheApp->Yield(true);
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Figure Summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    Figure figure;
    figure.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    figure.low = values.front();
    figure.high = values.back();
    return figure;
}
