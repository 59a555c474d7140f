#pragma once
// The IP-camera panel's free functions; its handlers are methods of the main
// window (panels/CameraPanel.cpp, panels/CameraAttach.cpp).
#include "wallapi/VwRecords.h"

// Builds the camera record the panel describes: every byte from its controls,
// no asynchronous attach asked for.
void FillCameraRecord(CameraRecord& out);
// After a camera was added to input: re-reads the inputs the camera may have
// changed (the whole board in the dynamic IP mode) and refreshes the camera
// panel's input list and the create panel's input choice.
void RefreshAfterCameraAdd(unsigned input);
