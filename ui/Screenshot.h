// Pictures for the documentation (scripts/screenshots.sh): with VEXO_SCREENSHOT=WHAT:FILE in the
// environment the program finishes the set-up wizard as its Finished button does, shows WHAT
// ("page1", "page2", "page3": the frame with that page of the docking bar; "input": the program
// input dialog opened as Program > Add opens it), saves a picture of that window to FILE (PNG)
// and quits. Without the variable nothing happens.
#pragma once

// Starts the sequence when the variable is set; call before the frame is created.
void StartScreenshotFromEnvironment();
