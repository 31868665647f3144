// The set-up wizard that runs once per program run, before the main window exists: the card type
// page, then the equipment setting page, then the other setting page. Each page is shown
// modally in the same page loop: Cancel (also Esc and the close box) asks whether to quit, and
// the page is shown again until it ends some other way. A quit request ends every open page at
// once, since each modal loop returns -1 when the program has asked to quit.
//
// The pages open one another from their Next and Up handlers, so the page loops nest; when the
// innermost page ends, every outer level unwinds in turn. GUI thread only.
#pragma once

class CDialog;

// 0 until the wizard has run in this process, then 1 (set whatever the first page's result).
extern int g_bStartupWizardDone;

// The main frame's entry, called once the parameter file is loaded: runs the card type page in
// the page loop unless the wizard has already run, then marks it as run.
void RunStartupWizard();

// Shows page modally until it ends with something other than Cancel; after Cancel asks "Are you
// sure to quit the program?" (English or Chinese by g_nLangVer, OK/Cancel) and on OK calls
// QuitApplication. A language other than English and Chinese asks nothing and quits nothing.
// Returns the page's last result.
int RunWizardPage(CDialog& page);
