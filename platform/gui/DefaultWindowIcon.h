#pragma once
// The icon of every top-level window of the program that has none of its own.
class wxIcon;

// Makes icon the one that every top-level window shows unless it is given its
// own, the windows already open included; an invalid icon takes it away. The
// windows share the one icon: none decodes or converts it again.
void SetDefaultWindowIcon(const wxIcon& icon);
