// The IP-camera panel's add button: a new stream window of the chosen input,
// placed as the create panel places it, with the camera the panel describes.

#include <wx/button.h>
#include <wx/toplevel.h>

#include <cstdint>

#include "panels/CameraPanel.h"
#include "panels/CreatePanel.h"
#include "platform/gui/WindowCalls.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wallapi/CameraRecordWipe.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

void CameraPanel::AddCamera(const CreatePanel& createPanel, const DesktopRecord& desktop, wxTopLevelWindow* mainWindow)
{
    if (!g_vwAPI)
        return;
    StreamWindowSpec spec;
    if (createPanel.ReadWindowSpec(desktop, mainWindow, &spec)) {
        CameraRecord camera;
        const CameraRecordWipe wipe(camera);  // the binding keeps its own copy
        FillCameraRecord(camera);
        spec.camera = &camera;
        StreamFrame* frame = OpenStreamWindow(spec);
        RefreshAfterCameraAdd(frame->m_input);
    }
    RaiseShownWindow(mainWindow);
}

void CameraPanel::RefreshAfterCameraAdd(unsigned input)
{
    if (!g_vwAPI)
        return;
    const std::uint32_t count = g_vwAPI->GetStreamCount();
    const std::int32_t board = input < count ? g_vwAPI->GetStreamRecord(static_cast<int>(input)).board : 0;
    if (g_vwAPI->GetIPInputMode(board) == IP_MODE_DYNAMIC) {
        // In the dynamic mode a new camera can change the board's other inputs.
        for (std::uint32_t j = 0; j < count; ++j)
            if (g_vwAPI->GetStreamRecord(static_cast<int>(j)).board == board)
                g_vwAPI->GetStream(static_cast<int>(j));
    } else {
        g_vwAPI->GetStream(static_cast<int>(input));
    }
    m_add->Enable(false);
    RefreshCameraInputs();
    m_calls.refreshInputList();
    m_add->Enable(true);
}
