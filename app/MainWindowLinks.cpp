/*
 * Adapts the main window for the remote layer: MakeLayoutTestHost wraps the frame in a
 * LayoutTestHost that forwards the window and folder queries and reports the three shutdown modes
 * from the start-mode globals.
 */
#include "MainWindowLinks.h"

#include "app/StartModes.h"
#include "app/tsFrame.h"
#include "layouts/LayoutDeletePanel.h"
#include "remote/LayoutTestMode.h"
#include "wallapi/vwAPIClass.h"

namespace {

class MainWindowTestHost : public LayoutTestHost {
public:
    explicit MainWindowTestHost(tsFrame& frame) : m_frame(frame) {}

    wxWindow* MainWindow() override { return &m_frame; }
    wxFileName LayoutsDir() const override { return m_frame.GetLayoutsDir(); }
    wxFileName DataDir() const override { return m_frame.GetDataDir(); }
    ShutdownTestModes ShutdownModes() const override
    {
        // Each mode's flag with its load count, read at the moment of the call.
        return {{g_testShutdown, g_shutdownAfter}, {g_testRestart, g_restartAfter}, {g_testMixed, g_mixedAfter}};
    }

private:
    tsFrame& m_frame;
};

}  // namespace

std::unique_ptr<LayoutTestHost> MakeLayoutTestHost(tsFrame& frame)
{
    return std::make_unique<MainWindowTestHost>(frame);
}

void RefreshDeletePanelList()
{
    // The main window may have gone since the refill was queued.
    if (g_mainFrame && g_vwAPI)
        g_mainFrame->GetDeletePanel().FillList();
}
