#pragma once
// Controls of the main window looked up by their names in the user-interface
// file, and the texts of the hidden "StringFunc" panel.
#include <wx/string.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "app/tsFrame.h"

// The first window of that name under the main window, when it is a T; else null.
template <class T>
T* FindControl(const char* name)
{
    if (!g_mainFrame)
        return nullptr;
    return dynamic_cast<T*>(g_mainFrame->FindWindow(XRCID(name)));
}

// The label of a static text "ID_STRING_..." of the main window; "" when it is missing.
wxString StringLabel(const char* name);
// The label of a static text read as a base-10 number; 0 when it is not one.
long StringLabelNumber(const char* name);
