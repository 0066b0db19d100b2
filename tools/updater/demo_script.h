// What the updater plays when no script lies beside it.
#pragma once

#include <string_view>

namespace updater {

// About ten seconds: four patch steps with messages, the server list and the
// version file written and "configuration ready" set half-way, "patch done"
// at the end.
std::string_view DemoScript();

}  // namespace updater
