// The program's icons and bitmaps, drawn in code. InstallResources makes them loadable by id
// through the class library; the program calls it once at start, before any window loads one.
#pragma once

namespace resources {
void InstallResources();
// The I/O panel's bitmaps; InstallResources installs them too.
void InstallIoPanelResources();
// The main frame's tool-bar strip and tab-page icons; InstallResources installs them too.
void InstallFrameResources();
}  // namespace resources
