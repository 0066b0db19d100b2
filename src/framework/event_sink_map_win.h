// Event sink maps: which member function handles which dispatch event of a
// hosted ActiveX control. The window that hosts the controls (the dialog)
// writes DECLARE_EVENTSINK_MAP() in its class body and, in its .cpp file:
//
//   BEGIN_EVENTSINK_MAP(CMyDlg, CDialog)
//     ON_EVENT(CMyDlg, 1000, 252, &CMyDlg::OnNavigateComplete2Banner)
//   END_EVENTSINK_MAP()
//
// An event is matched on the control id and the dispatch id, in the class's
// map first (in the order written), then in its base class's. The handler is
// one of:
//   void Handler();
//   void Handler(DISPPARAMS* params);          // the raw arguments
//   void Handler(IDispatch* first, VARIANT* second);   // e.g. NavigateComplete2
// For the typed form an argument of another type arrives as null. Arguments
// are in their declared order (EventArgument reads them so). A handler must
// not keep the pointers beyond the call.
#pragma once

#include <windows.h>
#include <oaidl.h>

class CWnd;

namespace framework {

using EventThunk = void (*)(CWnd* target, DISPPARAMS* params);

struct EventSinkEntry {
  UINT controlId;
  DISPID dispid;
  EventThunk thunk;  // null ends a table
};

struct EventSinkMap {
  const EventSinkMap* (*base)();
  const EventSinkEntry* entries;
};

// The event's argument at this position of its declaration (0 = first), with
// a by-reference variant followed; null when there is no such argument.
VARIANT* EventArgument(DISPPARAMS* params, UINT position);

template <class Target, class Owner>
void CallEventHandler(Target* self, void (Owner::*handler)(), DISPPARAMS*) {
  (self->*handler)();
}
template <class Target, class Owner>
void CallEventHandler(Target* self, void (Owner::*handler)(DISPPARAMS*), DISPPARAMS* params) {
  (self->*handler)(params);
}
template <class Target, class Owner>
void CallEventHandler(Target* self, void (Owner::*handler)(IDispatch*, VARIANT*), DISPPARAMS* params) {
  VARIANT* first = EventArgument(params, 0);
  IDispatch* dispatch = first != nullptr && V_VT(first) == VT_DISPATCH ? V_DISPATCH(first) : nullptr;
  (self->*handler)(dispatch, EventArgument(params, 1));
}

}  // namespace framework

#define DECLARE_EVENTSINK_MAP()                                       \
 protected:                                                           \
  static const ::framework::EventSinkMap* GetThisEventSinkMap();      \
  const ::framework::EventSinkMap* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                          \
  const ::framework::EventSinkMap* theClass::GetEventSinkMap() const {                    \
    return GetThisEventSinkMap();                                                         \
  }                                                                                       \
  const ::framework::EventSinkMap* theClass::GetThisEventSinkMap() {                      \
    using ThisClass = theClass;                                                           \
    using ThisBaseClass = baseClass;                                                      \
    static const ::framework::EventSinkEntry framework_event_entries[] = {

#define ON_EVENT(theClass, controlId, dispid, memberFn)                                   \
  {(controlId), (dispid), [](::CWnd* framework_target, DISPPARAMS* framework_params) {    \
     ::framework::CallEventHandler(static_cast<ThisClass*>(framework_target), memberFn,   \
                                   framework_params);                                     \
   }},

#define END_EVENTSINK_MAP()                                                               \
  {0, 0, nullptr}                                                                         \
  }                                                                                       \
  ;                                                                                       \
  static const ::framework::EventSinkMap framework_event_map = {                          \
      &ThisBaseClass::GetThisEventSinkMap, framework_event_entries};                      \
  return &framework_event_map;                                                            \
  }
