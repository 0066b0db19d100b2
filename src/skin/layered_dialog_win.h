// The skin window: the launcher's main window. It shows the artwork as a
// per-pixel-alpha layered window, hosts a dialog on top of itself (the
// launcher dialog, made by the factory the application gives it) and keeps
// that dialog in step when it is moved, shown or hidden. A press on the skin
// and a move of the pointer drag both.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "framework/dialog_win.h"
#include "skin/png_image.h"

// Makes the dialog the skin hosts, not yet created: the skin creates it
// (CreateModeless) as a pop-up it owns. Null when there is none to host.
using HostedDialogFactory = std::function<std::unique_ptr<CDialog>()>;

// Gives the skin picture, decoded and premultiplied (see skin_picture_win.h);
// false when there is none.
using SkinPictureSource = std::function<bool(skin::PngImage&)>;

class CZuLayeredDlg : public CDialog {
 public:
  // Without a factory the skin hosts nothing. Without a picture source the
  // skin decodes its picture itself when it shows it.
  explicit CZuLayeredDlg(HostedDialogFactory makeHostedDialog = nullptr, SkinPictureSource takePicture = nullptr);
  ~CZuLayeredDlg() override;

  // Escape never closes the skin window.
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;

  // The dialog this window hosts (null until set-up created it).
  CDialog* LauncherDialog() const { return m_pLauncherDlg.get(); }

 protected:
  BOOL OnInitDialog() override;
  // The dialog to host, not yet created: the factory's.
  virtual std::unique_ptr<CDialog> MakeLauncherDialog();

  int OnCreate(LPCREATESTRUCT createStruct);
  void OnMove(int x, int y);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnClose();
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);

  HostedDialogFactory m_makeHostedDialog;
  SkinPictureSource m_takePicture;
  std::unique_ptr<CDialog> m_pLauncherDlg;
  HICON m_hIcon = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  // Takes the picture (PNG resource 183, decoded and premultiplied), shows
  // the window and hands it the picture, with the picture's size and the
  // centred place; false (the window left hidden) when the picture cannot be
  // had.
  bool ShowSkinPicture();
  // Creates the hosted dialog from the template it was made with, hidden,
  // places it on the skin's top-left corner and shows it once it is complete
  // and the skin is on screen.
  void CreateLauncherDialog();
  // Lets go of a press that has not become a move.
  void EndPendingPress();

  // A press on the skin waiting for the pointer to move (see OnLButtonDown).
  bool m_bPressPending = false;
  CPoint m_pressPoint;
};
