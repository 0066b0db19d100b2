/*
 * Supplies the built-in script as a string literal, one command per line, so the returned view
 * stays valid. "total 4" matches the four item lines; keep them in step.
 */
#include "updater/demo_script.h"

namespace updater {

std::string_view DemoScript() {
  return "total 4\n"
         "state 0\n"
         "message Connecting to the patch server\n"
         "wait 1000\n"
         "item 1500 Checking game files\n"
         "item 2500 Downloading patch 1.0.11470\n"
         "write_server_list\n"
         "write_game_version\n"
         "ready\n"
         "item 2500 Applying patch 1.0.11470\n"
         "item 1500 Verifying game files\n"
         "message The game is up to date\n"
         "done 1\n";
}

}  // namespace updater
