// The main window's IP-camera handlers: each forwards to the camera panel.
#include <string>

#include "app/tsFrame.h"
#include "panels/CameraPanel.h"
#include "wall/WallState.h"

void tsFrame::InitCameraManufacturers() { m_cameraPanel->InitCameraManufacturers(); }

std::int32_t tsFrame::GetCameraType(const std::string& name) const { return m_cameraPanel->GetCameraType(name); }

std::string tsFrame::GetManufacturerName(std::int32_t type) const { return m_cameraPanel->GetManufacturerName(type); }

void tsFrame::UpdateCameraChoices() { m_cameraPanel->UpdateCameraChoices(); }

void tsFrame::SetCameraAddressMode(bool rtsp) { m_cameraPanel->SetCameraAddressMode(rtsp); }

void tsFrame::FillCameraFields(const CameraRecord& record) { m_cameraPanel->FillCameraFields(record); }

void tsFrame::RefreshCameraInputs() { m_cameraPanel->RefreshCameraInputs(); }

void tsFrame::OnCameraManufacturer(wxCommandEvent&)
{
    // The protocol and format lists always belong to the manufacturer shown.
    UpdateCameraChoices();
}

void tsFrame::OnCameraAdd(wxCommandEvent&) { m_cameraPanel->AddCamera(*m_createPanel, m_vwAPI.m_desktop, this); }

void tsFrame::OnDoneCamera(wxCommandEvent&) { m_cameraPanel->Done(EasyMode() ? g_easyPanel : g_createPanel); }
