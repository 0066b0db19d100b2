#include "framework/control_container_win.h"

#include <string>

namespace framework {

namespace {

bool IsOccMessage(WORD message) {
  return message == kOccLoadFromStream || message == kOccLoadFromStorage || message == kOccInitNew ||
         message == kOccLoadFromStreamEx || message == kOccLoadFromStorageEx;
}

}  // namespace

ControlContainer::~ControlContainer() {
  // Clearing the list only drops the container's references, and another holder could keep a site
  // alive, so each site is closed explicitly first.
  for (ComPtr<ControlSite>& site : m_sites) site->Close();
  m_sites.clear();
}

bool ControlContainer::ControlClassId(const DialogItemTemplate& item, CLSID* classId) {
  if (item.window_class.is_ordinal) return false;
  const std::wstring name = WideText(item.window_class.text);
  // A class id in text form has 32 hex digits, 4 hyphens and 2 braces, 38 characters. The test
  // comes first because CLSIDFromString also accepts program ids, so an ordinary class name could
  // be looked up as one.
  if (name.size() != 38 || name.front() != L'{' || name.back() != L'}') return false;
  CLSID parsed{};
  if (FAILED(::CLSIDFromString(name.c_str(), &parsed))) return false;
  if (classId != nullptr) *classId = parsed;
  return true;
}

bool ControlContainer::DeclaresControls(const DialogTemplate& dialogTemplate) {
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    if (ControlClassId(item, nullptr)) return true;
  }
  return false;
}

void ControlContainer::TakeControlsFrom(DialogTemplate* dialogTemplate,
                                        const std::vector<DialogInitRecord>& init) {
  if (dialogTemplate == nullptr) return;
  // Each record serves one item, so two items with the same id take their records in order.
  std::vector<bool> used(init.size(), false);
  for (DialogItemTemplate& item : dialogTemplate->items) {
    ControlCreation creation;
    if (!ControlClassId(item, &creation.classId)) continue;
    creation.id = item.id;
    creation.style = item.style;
    creation.exStyle = item.extended_style;
    for (size_t i = 0; i < init.size(); ++i) {
      // Only the low 16 bits of the item's id count: 0x10005 matches a record for 5.
      if (used[i] || init[i].control_id != static_cast<WORD>(item.id) || !IsOccMessage(init[i].message)) {
        continue;
      }
      used[i] = true;
      creation.initMessage = init[i].message;
      creation.initData = init[i].data;
      break;
    }
    m_pending.push_back(std::move(creation));

    // The item keeps its id and position, by which the placeholder is found later. Without
    // WS_VISIBLE it is not shown, and being disabled it takes no input.
    item.window_class = NameOrOrdinal::Ordinal(kStaticClassOrdinal);
    item.title = NameOrOrdinal();
    item.style = WS_CHILD | WS_DISABLED;
    item.extended_style = 0;
    item.extra_data.clear();
  }
}

void ControlContainer::CreatePendingControls(HWND dialog) {
  std::vector<ControlCreation> pending;
  // The list is emptied before any control is created, so a nested or later call does not create
  // the same ones again.
  pending.swap(m_pending);
  for (ControlCreation& creation : pending) {
    HWND placeholder = ::GetDlgItem(dialog, static_cast<int>(creation.id));
    if (placeholder == nullptr) continue;
    ::GetWindowRect(placeholder, &creation.rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&creation.rect), 2);
    // The new window goes directly behind the placeholder before that is destroyed, which keeps
    // the control's place in the Z order and so in the tab order.
    ControlSite* site = AddControl(dialog, creation);
    if (site == nullptr) continue;  // the placeholder keeps the id
    ::SetWindowPos(site->GetHostWindow(), placeholder, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::DestroyWindow(placeholder);
  }
}

ControlSite* ControlContainer::AddControl(HWND parent, const ControlCreation& creation) {
  ComPtr<ControlSite> site = ControlSite::Create(parent, creation, m_events);
  if (!site) return nullptr;
  m_sites.push_back(site);
  return site.Get();
}

ControlSite* ControlContainer::FindSite(HWND hostWindow) const {
  // A null handle would otherwise match a site that has no host window.
  if (hostWindow == nullptr) return nullptr;
  for (const ComPtr<ControlSite>& site : m_sites) {
    if (site->GetHostWindow() == hostWindow) return site.Get();
  }
  return nullptr;
}

ControlSite* ControlContainer::FindSiteById(UINT id) const {
  for (const ComPtr<ControlSite>& site : m_sites) {
    if (site->GetControlId() == id && site->GetHostWindow() != nullptr) return site.Get();
  }
  return nullptr;
}

bool ControlContainer::PreTranslateInput(MSG* msg) {
  for (ComPtr<ControlSite>& site : m_sites) {
    // The first site that takes the message ends the walk, so creation order decides.
    if (site->PreTranslateInput(msg)) return true;
  }
  return false;
}

}  // namespace framework
