// The whole framework in one include: application, windows, dialogs, message
// maps, device contexts.
#pragma once

#include "framework/app_win.h"
#include "framework/dc_win.h"
#include "framework/dialog_win.h"
#include "framework/geometry_win.h"
#include "framework/message_map_win.h"
#include "framework/wnd_win.h"
