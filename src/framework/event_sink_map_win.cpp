#include "framework/event_sink_map_win.h"

namespace framework {

VARIANT* EventArgument(DISPPARAMS* params, UINT position) {
  if (params == nullptr || position >= params->cArgs || params->rgvarg == nullptr) return nullptr;
  VARIANT* argument = &params->rgvarg[params->cArgs - 1 - position];
  if (V_VT(argument) == (VT_VARIANT | VT_BYREF)) return V_VARIANTREF(argument);
  return argument;
}

}  // namespace framework
