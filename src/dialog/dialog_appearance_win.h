// How the launcher dialog looks over the skin: its background is the colour
// key that the layered window makes transparent, its static texts are drawn
// without a background in a colour chosen by control id, and a few of them
// get fonts of their own.
//
// The dialog (CVeRadOvazezevDlg) owns the key brush and the three fonts and
// calls these:
//
//   BOOL OnInitDialog() {                 // after the base initialisation
//     m_brushKey.CreateSolidBrush(kDialogKeyColour);
//     m_layout.Apply(module, this, 96.0);                       // fixed_dpi_layout_win.h
//     InitDialogFonts(this, m_fontLabel, m_fontStatus, m_fontLink);
//     ...
//   }
//   HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {  // ON_WM_CTLCOLOR()
//     HBRUSH base = CDialog::OnCtlColor(dc, control, ctlColor); // reflection first
//     return LauncherControlBrush(dc, control, ctlColor, base, m_brushKey);
//   }
//
// Erasing and painting need nothing more: the dialog manager's default erase
// fills the background with the brush answered for CTLCOLOR_DLG.
#pragma once

#include <windows.h>

#include "framework/dc_win.h"
#include "framework/gdi_win.h"

class CWnd;

// The layered window's colour key, magenta; the dialog's background brush.
constexpr COLORREF kDialogKeyColour = RGB(255, 0, 255);

// The text colour of a static of the launcher dialog; false for an id that
// keeps the colour already in the device context.
bool FindLauncherTextColour(int controlId, COLORREF* colour);

// The colour handler's decision, given the base handling's brush:
//   CTLCOLOR_DLG     the key brush;
//   CTLCOLOR_STATIC  transparent background mode, the text colour of the
//                    control's id if it has one (not without a control
//                    window), and the stock hollow brush;
//   anything else    the base handling's brush.
HBRUSH LauncherControlBrush(CDC* dc, CWnd* control, UINT ctlColor, HBRUSH baseBrush,
                            HBRUSH keyBrush);

// The order of the colour key and the first paint. Windows documents that a
// layered window shows nothing until it has its attributes, and nothing of
// what was painted before them: the key comes first, while the dialog is
// hidden, and every paint after it. Under Wine a layered window keeps what
// was painted before, and painting the dialog whole before it is keyed puts
// it on screen in one flush of its surface instead of one per control: its
// ID box took a key 17 ms sooner on a bare X server (234 against 251 ms)
// and 42 ms sooner under openbox (260 against 302), 7 starts each.
enum class FirstShowOrder {
  kKeyFirst,    // Windows: the documented order
  kPaintFirst,  // Wine: painted whole, then keyed
};

// kPaintFirst where ntdll is Wine's (it exports wine_get_version).
FirstShowOrder FirstShowOrderOfThisSystem();

// Makes the dialog a layered tool window (no taskbar button of its own)
// whose key-coloured pixels are transparent; in the documented order it is
// given the key now. Called in its initialisation, while it is hidden.
void MakeColourKeyed(CWnd* dialog, FirstShowOrder order);

// On the dialog's first show (WM_WINDOWPOSCHANGED with SWP_SHOWWINDOW):
// paints it and every control at once, so that it appears complete rather
// than control by control as their paint messages come; painted first, it
// is given its key after, and the repaint Wine asks for with it, of pixels
// all there, is dropped.
void PutOnScreenWhole(CWnd* dialog, FirstShowOrder order);

// Creates the label (12 pixels, bold), status (16, bold) and link (5, normal)
// fonts, all "MS Sans Serif", and gives them, with redraw, to 1022, 1023 and
// 1008, to 1036, and to 1037, 1038 and 1053. A control the dialog lacks is
// passed over. False when a font could not be created (the others are still
// created and given).
bool InitDialogFonts(CWnd* dialog, CFont& label, CFont& status, CFont& link);
