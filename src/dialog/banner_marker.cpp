/*
 * Probes a file by opening it; missing and unreadable files both give false.
 */
#include "dialog/banner_marker.h"

#include <fstream>

bool ProbeMarkerFile(const std::filesystem::path& file) {
  std::ifstream marker(file);
  return marker.is_open();
}
