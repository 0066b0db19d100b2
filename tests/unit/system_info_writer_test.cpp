#include "diagnostics/system_info_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/planted_link.h"
#include "support/temp_folder.h"

namespace {

// What the fake readers give and what they saw of the file when called.
struct Readings {
  SystemFacts facts;
  std::wstring path;
  std::vector<std::string> calls;
  std::vector<std::string> file_at_call;
};
// The fake readers capture nothing, so they find the current test's data through this pointer. It
// is valid only between SetUp and TearDown.
Readings* g_readings = nullptr;

// Reads the file back from disk, so text still held in the writer's buffer would be missing from
// the snapshot.
void Record(const char* reader) {
  g_readings->calls.push_back(reader);
  g_readings->file_at_call.push_back(test_support::FileBytes(g_readings->path));
}

const SystemFactReaders kFakeReaders{
    [] { Record("os"); return g_readings->facts.os; },
    [] { Record("cpu"); return g_readings->facts.cpu; },
    [] { Record("display"); return g_readings->facts.display; },
    [] { Record("host"); return g_readings->facts.host; },
};

// The section functions end lines with "\n" while the file stores "\r\n", so expected text is
// converted before it is compared.
std::string WithCrLf(const std::string& text) {
  std::string stored;
  for (char c : text) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

SystemFacts Facts(bool with_display) {
  SystemFacts facts;
  facts.os.major_version = 6;
  facts.os.minor_version = 1;
  facts.os.build_number = 7601;
  facts.os.product_type = kWorkstationProductType;
  facts.cpu.vendor = "GenuineIntel";
  facts.cpu.mhz = 2400;
  // The version's four 16-bit parts are 6, 14, 10 and 6764.
  if (with_display) facts.display = DisplayFacts{L"Adapter", 0x0006000E000A1A6Cull};
  facts.host.computer_name = "ZUPC";
  facts.host.addresses = {{10, 0, 0, 7}};
  return facts;
}

class SystemInfoWriter : public testing::Test {
 protected:
  void SetUp() override {
    readings_.path = (folder_ / "info.txt").wstring();
    g_readings = &readings_;
  }
  void TearDown() override { g_readings = nullptr; }

  test_support::TempFolder folder_;
  Readings readings_;
};

// Each section reaches the file before the next one is read, so a failure
// while reading (Direct3D, the address table) leaves the sections before it.
TEST_F(SystemInfoWriter, WritesEachSectionBeforeReadingTheNext) {
  for (bool with_display : {true, false}) {
    SCOPED_TRACE(with_display ? "with Direct3D" : "without Direct3D");
    readings_.calls.clear();
    readings_.file_at_call.clear();
    readings_.facts = Facts(with_display);
    const SystemFacts& facts = readings_.facts;
    // Old content left in place would show up in the first snapshot, which must be empty.
    folder_.Write("info.txt", "an earlier report, longer than the new one's first section");

    WriteSystemInfoReport(readings_.path, kFakeReaders);

    EXPECT_EQ(readings_.calls, (std::vector<std::string>{"os", "cpu", "display", "host"}));
    const std::string os = WithCrLf(OsSectionText(facts.os));
    const std::string cpu = WithCrLf(CpuSectionText(facts.cpu));
    const std::string display = with_display ? WithCrLf(DisplaySectionText(*facts.display)) : "";
    // Each entry is the file as the reader at the same position saw it. Without a display the last
    // two are equal, since the display reader is called but adds no section.
    EXPECT_EQ(readings_.file_at_call,
              (std::vector<std::string>{"", os, os + cpu, os + cpu + display}));
    EXPECT_EQ(test_support::FileBytes(readings_.path), WithCrLf(SystemInfoReportText(facts)));
  }
}

TEST_F(SystemInfoWriter, ReadsNothingWhenTheFileCannotBeOpened) {
  // An empty path, a file in a folder that does not exist, and a path that is itself a folder.
  const std::wstring unopenable[] = {L"", (folder_ / "missing" / "info.txt").wstring(), folder_.path().wstring()};
  for (const std::wstring& path : unopenable) {
    WriteSystemInfoReport(path, kFakeReaders);
    EXPECT_TRUE(readings_.calls.empty()) << std::filesystem::path(path);
  }
}

// The report's name in the temporary folder is fixed, and every program of
// the user can write there: whatever was planted under that name that would
// carry the writes elsewhere (a link to a file or a folder, a second name of
// another file) is refused, and what it leads to stays as it was.
TEST_F(SystemInfoWriter, RefusesAnInfoFileThatLeadsElsewhere) {
  namespace fs = std::filesystem;
  const fs::path outside = folder_.Write("Outside/secret.txt", "outside file");
  struct Case {
    const char* name;
    fs::path target;
    bool hard_link;
  };
  for (const Case& plant : {Case{"link to a file", outside, false}, Case{"link to a folder", outside.parent_path(), false},
                            Case{"second name of a file", outside, true}}) {
    SCOPED_TRACE(plant.name);
    readings_.calls.clear();
    {
      std::error_code error;
      std::unique_ptr<test_support::PlantedLink> link;
      if (plant.hard_link) {
        fs::create_hard_link(plant.target, readings_.path, error);
        ASSERT_FALSE(error) << error.message();
      } else {
        link = std::make_unique<test_support::PlantedLink>(readings_.path, plant.target);
        ASSERT_TRUE(link->planted());
      }

      WriteSystemInfoReport(readings_.path, kFakeReaders);

      EXPECT_TRUE(readings_.calls.empty()) << "nothing is read for a report that can't be written";
      EXPECT_EQ(test_support::FileBytes(outside), "outside file");
      if (link) {
        EXPECT_TRUE(link->Exists());
      }
    }
    std::error_code ignored;
    if (plant.hard_link) fs::remove(readings_.path, ignored);
  }
}

}  // namespace
