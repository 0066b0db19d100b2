// The launcher's application object: refuses a second copy, prepares the
// process and runs the skin window modally. That modal run is the launcher's
// only message loop; when it ends, the process ends.
#pragma once

#include <windows.h>

#include <memory>

#include "config/launcher_config.h"
#include "config/launcher_properties.h"
#include "framework/app_win.h"

class CVeRadOvazezevApp : public CWinAppEx {
 public:
  CVeRadOvazezevApp();
  ~CVeRadOvazezevApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // Invalid until start-up stores the single-instance mutex; never closed, so
  // it is held until the process ends.
  HANDLE m_hInstanceMutex = INVALID_HANDLE_VALUE;
  // Exists from construction on; null only if that allocation failed.
  std::unique_ptr<LauncherProperties> m_pProperties;
  // The server list as the launcher dialog's poll takes it over; the start
  // command reads its login address.
  LauncherConfig m_launcherConfig;
};
