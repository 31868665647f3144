// Dialog data exchange and validation: moving values between a dialog's controls and its
// members. UpdateData(FALSE) shows the members in the controls, UpdateData(TRUE) reads them back
// and validates them. A text that is not a number of the member's kind, or a number outside the
// range a DDV_ call allows, shows a message box naming the kind of value and the range (in
// Chinese when the system language is Chinese), gives the control the focus with its text
// selected, and makes UpdateData return FALSE; the members after it are left as they were.
//
// Numbers are shown as "%d" and, for doubles, as "%.*g" with DBL_DIG digits; they are read in
// the same notation whatever the locale (a decimal point, an optional exponent).
//
// Parameters kept in std::atomic are exchanged through a local copy: the control gets the
// value loaded once, and a read-back value is stored once, only when it was read successfully.
#pragma once

#include <atomic>

#include "platform/classlib/Dialog.h"

// Edit boxes and other text controls.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, std::atomic<int>& value);
void DDX_Text(CDataExchange* dx, int id, std::atomic<double>& value);
// Check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, std::atomic<int>& value);
// Radio buttons: id is the first button of the group; the value is the index of the checked
// radio button among the group's radio buttons, -1 when none is checked.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, std::atomic<int>& value);
// Selected item of a combo box or list box, -1 for none.
void DDX_CBIndex(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, std::atomic<int>& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& value);
void DDX_LBIndex(CDataExchange* dx, int id, std::atomic<int>& value);

// Range checks of the value just read from the last exchanged control (only when reading back).
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue);

namespace classlib {
// The text a double is shown as ("%.*g", DBL_DIG digits, a decimal point in every locale).
CString FormatDouble(double value);
}  // namespace classlib
