// The whole framework in one include: application, windows, dialogs, message
// maps, controls, views, device contexts and GDI objects, COM pointers.
#pragma once

#include "framework/app_win.h"
#include "framework/com_ptr_win.h"
#include "framework/control_wnd_win.h"
#include "framework/controls_win.h"
#include "framework/dc_win.h"
#include "framework/dialog_win.h"
#include "framework/gdi_win.h"
#include "framework/geometry_win.h"
#include "framework/message_map_win.h"
#include "framework/view_win.h"
#include "framework/wnd_win.h"
