#pragma once
// Controls of the main window looked up by their names in the user-interface file.
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "app/tsFrame.h"
#include "wall/UiTexts.h"

// The first window of that name under the main window, when it is a T; else null.
template <class T>
T* FindControl(const char* name)
{
    if (!g_mainFrame)
        return nullptr;
    return dynamic_cast<T*>(g_mainFrame->FindWindow(XRCID(name)));
}
