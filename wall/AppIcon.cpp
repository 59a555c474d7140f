#include "AppIcon.h"

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include "platform/gui/DefaultWindowIcon.h"

wxIcon LoadAppIcon()
{
    wxIcon icon;
    if (!wxFileExists("icon.png"))
        return icon;
    // A broken file would otherwise be reported in a message box at the next idle.
    wxLogNull quiet;
    wxImage image;
    if (image.LoadFile("icon.png", wxBITMAP_TYPE_PNG) && image.IsOk())
        icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

namespace {

wxIcon& Installed()
{
    static wxIcon icon;
    return icon;
}

}  // namespace

void InstallAppIcon()
{
    Installed() = LoadAppIcon();
    SetDefaultWindowIcon(Installed());
}

wxIcon InstalledAppIcon() { return Installed(); }
