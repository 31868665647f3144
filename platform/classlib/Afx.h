// The class library stand-in as a whole: windows, buttons, dialogs, drawing, menus, resources.
#pragma once

#include "platform/classlib/AfxString.h"
#include "platform/classlib/BCMenu.h"
#include "platform/classlib/BitmapButton.h"
#include "platform/classlib/Button.h"
#include "platform/classlib/CRuntime.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/Gdi.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Shell.h"
#include "platform/classlib/ToolTipCtrl.h"
#include "platform/classlib/Wnd.h"
