/*
 * Pins down the exact text of the system information report, from plain fact structures filled in
 * by hand, so no real hardware or Windows version affects the result. The decoding helpers turn
 * raw register values and time stamps into CPU facts, the section functions turn facts into text,
 * and SystemInfoReportText joins the sections in a fixed order. The tests follow that path, ending
 * with the whole report with and without a display section. Line breaks are a bare "\n" at this
 * level.
 */
#include "diagnostics/system_info_report.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

OsFacts Os(std::uint32_t major, std::uint32_t minor, std::uint8_t product_type) {
  OsFacts os;
  os.major_version = major;
  os.minor_version = minor;
  os.product_type = product_type;
  return os;
}

TEST(SystemInfoReport, OsNameFollowsVersionAndProductType) {
  // A domain controller gets the same name as a server, so for 6.0 the question is whether the
  // type is workstation or not.
  constexpr std::uint8_t kWorkstation = 1, kDomainController = 2, kServer = 3;
  struct Case {
    std::uint32_t major, minor;
    std::uint8_t product_type;
    const char* line;
  };
  // A version without a name still gets its line, with nothing between the tab and the dots, as
  // for 10.0, 7.0 and 5.3. Minor versions must match exactly outside major version 6: 4.10 is
  // named but 4.1 is not. Under 6, both 6.2 and 6.3 fall into the "Over than Windows 7" case.
  const Case cases[] = {
      {6, 0, kWorkstation, "\tWindows Vista..\n\n\n"},
      {6, 0, kServer, "\tWindows Server 2008..\n\n\n"},
      {6, 0, kDomainController, "\tWindows Server 2008..\n\n\n"},
      {6, 1, kWorkstation, "\tWindows 7..\n\n\n"},
      {6, 1, kServer, "\tWindows Server 2008 R2..\n\n\n"},
      {6, 2, kWorkstation, "\tOver than Windows 7..\n\n\n"},
      {6, 3, kServer, "\tOver than Windows 7..\n\n\n"},
      {10, 0, kWorkstation, "\t..\n\n\n"},
      {5, 0, kServer, "\tWindows 2000..\n\n\n"},
      {5, 1, kWorkstation, "\tWindows xp..\n\n\n"},
      {5, 2, kServer, "\tWindows 2003..\n\n\n"},
      {5, 3, kWorkstation, "\t..\n\n\n"},
      {4, 0, kWorkstation, "\tWindows 95..\n\n\n"},
      {4, 0, 0, "\tWindows 95..\n\n\n"},
      {4, 10, kWorkstation, "\tWindows 98..\n\n\n"},
      {4, 90, kWorkstation, "\tWindows Me..\n\n\n"},
      {4, 1, kWorkstation, "\t..\n\n\n"},
      {3, 51, kServer, "\tWindows NT 3.51..\n\n\n"},
      {3, 50, kServer, "\t..\n\n\n"},
      {7, 0, kWorkstation, "\t..\n\n\n"},
      {0, 0, 0, "\t..\n\n\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OsNameLine(Os(c.major, c.minor, c.product_type)), c.line)
        << c.major << "." << c.minor << " product type " << int(c.product_type);
  }
}

TEST(SystemInfoReport, OsSectionWithServicePack) {
  OsFacts os = Os(6, 1, 1);
  os.build_number = 7601;
  os.service_pack = L"Service Pack 1";
  // Kilobytes are rounded down: 4294967295 / 1024 is just under 4194304, so 4194303 is printed.
  os.total_physical_bytes = 0xFFFFFFFFu;
  EXPECT_EQ(OsSectionText(os),
            "== Operating System Information ======================\n\n"
            "\tVersion = 6.1\n"
            "\tBuild = 7601\n"
            "\tServicepack = Service Pack 1\n"
            "\tMemory = 4194303KB\n"
            "\tWindows 7..\n\n\n");
}

TEST(SystemInfoReport, EmptyServicePackLeavesItsLineOut) {
  OsFacts os = Os(10, 0, 1);
  os.build_number = 19045;
  os.total_physical_bytes = 2147483648u;
  EXPECT_EQ(OsSectionText(os),
            "== Operating System Information ======================\n\n"
            "\tVersion = 10.0\n"
            "\tBuild = 19045\n"
            "\tMemory = 2097152KB\n"
            "\t..\n\n\n");
}

TEST(SystemInfoReport, LongServicePackIsCutToTheLineBuffer) {
  OsFacts os = Os(5, 1, 1);
  os.service_pack = std::wstring(600, L'x');
  std::string text = OsSectionText(os);
  // The label "\tServicepack = " takes 15 characters and the newline one more, hence the 16. The
  // whole line is exactly kReportLineLimit long, and the cut falls on the text, never on the
  // newline.
  std::string expected_line = "\tServicepack = " + std::string(kReportLineLimit - 16, 'x') + "\n";
  // Searching for the memory line directly after the cut one shows that the next line still starts
  // on its own.
  EXPECT_NE(text.find(expected_line + "\tMemory = 0KB\n"), std::string::npos) << text;
}

TEST(SystemInfoReport, CpuSection) {
  CpuFacts cpu;
  // Each register holds four characters, lowest byte first: 0x756e6547 is the bytes 47 65 6e 75,
  // "Genu", followed by "ineI" and "ntel". The arguments are therefore in the order EBX, EDX, ECX,
  // as CPUID spreads the vendor text.
  cpu.vendor = CpuVendorFromRegisters(0x756e6547, 0x49656e69, 0x6c65746e);
  DecodeCpuSignature(0x000306A9, cpu);
  // The difference of the stamps is divided by a million, 2394000000 / 1000000 = 2394. Starting
  // from 1000 and not 0 shows that the first stamp is subtracted.
  cpu.mhz = MegahertzFromTimeStamps(1000, 1000 + 2394000000ull);
  EXPECT_EQ(CpuSectionText(cpu),
            "== CPU Information ===================================\n\n"
            "CPU ID = GenuineIntel ( family = 6 , model = 10 , stepping = 9 ) @ 2394 MHz\n\n\n");
}

TEST(SystemInfoReport, CpuIdentification) {
  EXPECT_EQ(CpuVendorFromRegisters(0x68747541, 0x69746e65, 0x444d4163), "AuthenticAMD");
  // A vendor text ends at its first NUL.
  EXPECT_EQ(CpuVendorFromRegisters(0x00006241, 0, 0), "Ab");

  struct Case {
    std::uint32_t signature;
    int family, model, stepping;
  };
  // Stepping is bits 0 to 3, model bits 4 to 7 and family bits 8 to 11. For 0x000306A9 the low
  // three hex digits 6, A and 9 give family 6, model 10 and stepping 9. The row with all bits set
  // shows that each field is masked to four bits.
  const Case cases[] = {
      {0x000306A9, 6, 10, 9},   // the extended model (3) is not used
      {0x00A20F10, 15, 1, 0},   // nor the extended family
      {0x00000F4A, 15, 4, 10},
      {0xFFFFFFFF, 15, 15, 15},
  };
  for (const Case& c : cases) {
    CpuFacts cpu;
    DecodeCpuSignature(c.signature, cpu);
    EXPECT_EQ(cpu.family, c.family) << std::hex << c.signature;
    EXPECT_EQ(cpu.model, c.model) << std::hex << c.signature;
    EXPECT_EQ(cpu.stepping, c.stepping) << std::hex << c.signature;
  }
}

TEST(SystemInfoReport, ClockRateIsASignedTruncatingDivision) {
  // 1.999999 is cut to 1, not rounded to 2.
  EXPECT_EQ(MegahertzFromTimeStamps(0, 1999999), 1);
  EXPECT_EQ(MegahertzFromTimeStamps(3000000, 1000000), -2);  // a counter that went back
  // The first stamp is 1048576 below the wrap and the second 16777216 past it, so the unsigned
  // difference is 17825792, which gives 17.
  EXPECT_EQ(MegahertzFromTimeStamps(0xFFFFFFFFFFF00000ull, 0x1000000ull), 17);  // across the wrap

  // Only the low 32 bits of the rate are printed.
  CpuFacts cpu;
  cpu.vendor = "GenuineIntel";
  cpu.mhz = (std::int64_t{1} << 32) + 5;
  EXPECT_NE(CpuSectionText(cpu).find("@ 5 MHz\n"), std::string::npos);
  // The low 32 bits are printed as a signed number; read as unsigned, -2 would appear as
  // 4294967294.
  cpu.mhz = -2;
  EXPECT_NE(CpuSectionText(cpu).find("@ -2 MHz\n"), std::string::npos);
}

DisplayFacts Display(std::wstring description, std::uint64_t version) {
  DisplayFacts display;
  display.description = std::move(description);
  display.driver_version = version;
  return display;
}

// Packs the four parts with the first in the highest 16 bits: 8, 17, 12, 6658 becomes
// 0x00080011000C1A02. The parts are widened before the shift because a 16-bit value is promoted
// only to int, which is too narrow to be shifted by 48.
constexpr std::uint64_t DriverVersion(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  return (std::uint64_t{a} << 48) | (std::uint64_t{b} << 32) | (std::uint64_t{c} << 16) | d;
}

TEST(SystemInfoReport, DisplaySectionPadsTheLastTwoVersionParts) {
  EXPECT_EQ(DisplaySectionText(Display(L"NVIDIA GeForce GTX 660", DriverVersion(8, 17, 12, 6658))),
            "== Display Information ===============================\n\n"
            "\tDisplay Device = NVIDIA GeForce GTX 660\n"
            "\tDisplay Driver Version = 8.17.0012.6658\n\n\n");
  // Four digits is a minimum width, not a limit: 5 is padded to 0005, while 65535 keeps all five
  // digits. The first two parts are not padded.
  EXPECT_NE(DisplaySectionText(Display(L"x", DriverVersion(65535, 0, 5, 65535))).find("= 65535.0.0005.65535\n\n\n"),
            std::string::npos);
}

TEST(SystemInfoReport, LongAdapterDescriptionIsCutCleanly) {
  const std::string prefix = "\tDisplay Device = ";
  struct Case {
    const char* what;
    std::wstring description;
    std::string kept;
  };
  // The 19 is the 18 characters of the prefix plus the newline, so the kept text and its
  // surroundings fit in kReportLineLimit bytes.
  const Case cases[] = {
      {"one byte a character", std::wstring(600, L'A'), std::string(kReportLineLimit - 19, 'A')},
      // U+00E9 in the ANSI code page: two bytes in UTF-8 (natively), where
      // after the leading "A" the byte limit falls inside a character and
      // the cut goes before it; one byte in Windows-1252 (under Wine).
      {"a character of the code page", L"A" + std::wstring(600, L'\u00e9'), [] {
         const std::string e = platform::WideToAnsi(L"\u00e9");
         // Adds whole characters while they fit, so the expected text follows whichever code page
         // is in use and never ends in half a character.
         std::string kept = "A";
         while (kept.size() + e.size() <= kReportLineLimit - 19) kept += e;
         return kept;
       }()},
  };
  for (const Case& c : cases) {
    std::string text = DisplaySectionText(Display(c.description, DriverVersion(8, 17, 12, 6658)));
    std::string expected = "== Display Information ===============================\n\n" + prefix + c.kept + "\n" +
                           "\tDisplay Driver Version = 8.17.0012.6658\n\n\n";
    EXPECT_EQ(text, expected) << c.what;
    size_t device_line = (prefix + c.kept + "\n").size();
    // This is an upper bound and not an equality, because a cut before a two-byte character can
    // leave the line a byte short of the limit.
    EXPECT_LE(device_line, kReportLineLimit) << c.what;
  }
}

TEST(SystemInfoReport, HostSectionSkipsLoopbackAddresses) {
  using Address = std::array<std::uint8_t, 4>;
  struct Case {
    const char* what;
    std::vector<Address> addresses;
    std::string text;
  };
  const Case cases[] = {
      {"loopback only", {{127, 0, 0, 1}}, "ComputerName:ZUPC\n"},
      {"no address table", {}, "ComputerName:ZUPC\n"},
      {"one address and loopback", {{192, 168, 1, 20}, {127, 0, 0, 1}}, "ComputerName:ZUPC\n( ip : 192.168.1.20 )\n"},
      {"127.0.0.10 contains the loopback text", {{127, 0, 0, 10}, {10, 0, 0, 5}}, "ComputerName:ZUPC\n( ip : 10.0.0.5 )\n"},
      {"other 127 addresses stay", {{127, 0, 0, 2}}, "ComputerName:ZUPC\n( ip : 127.0.0.2 )\n"},
      {"table order kept",
       {{10, 0, 0, 5}, {255, 255, 255, 255}, {192, 168, 0, 7}},
       "ComputerName:ZUPC\n( ip : 10.0.0.5 )\n( ip : 255.255.255.255 )\n( ip : 192.168.0.7 )\n"},
  };
  for (const Case& c : cases) {
    HostFacts host;
    host.computer_name = "ZUPC";
    host.addresses = c.addresses;
    EXPECT_EQ(HostSectionText(host), c.text) << c.what;
  }
}

// Leaves `display` unset, which is how the facts say that there is no Direct3D; the test that
// wants a display section fills it in.
SystemFacts SampleFacts() {
  SystemFacts facts;
  facts.os = Os(6, 0, 1);
  facts.os.build_number = 6002;
  facts.os.service_pack = L"Service Pack 2";
  facts.os.total_physical_bytes = 1073741824u;
  facts.cpu.vendor = "AuthenticAMD";
  facts.cpu.family = 15;
  facts.cpu.model = 11;
  facts.cpu.stepping = 2;
  facts.cpu.mhz = 2100;
  facts.host.computer_name = "ZUPC";
  facts.host.addresses = {{192, 168, 1, 20}};
  return facts;
}

TEST(SystemInfoReport, WholeReportWithoutDirect3DLeavesTheDisplaySectionOut) {
  EXPECT_EQ(SystemInfoReportText(SampleFacts()),
            "== Operating System Information ======================\n\n"
            "\tVersion = 6.0\n"
            "\tBuild = 6002\n"
            "\tServicepack = Service Pack 2\n"
            "\tMemory = 1048576KB\n"
            "\tWindows Vista..\n\n\n"
            "== CPU Information ===================================\n\n"
            "CPU ID = AuthenticAMD ( family = 15 , model = 11 , stepping = 2 ) @ 2100 MHz\n\n\n"
            "ComputerName:ZUPC\n"
            "( ip : 192.168.1.20 )\n");
}

TEST(SystemInfoReport, WholeReportWithDirect3D) {
  SystemFacts facts = SampleFacts();
  // The display section belongs between the CPU and the host sections; everything around it must
  // be the same as in the report without it.
  facts.display = Display(L"Radeon X1950", DriverVersion(6, 14, 10, 6764));
  EXPECT_EQ(SystemInfoReportText(facts),
            "== Operating System Information ======================\n\n"
            "\tVersion = 6.0\n"
            "\tBuild = 6002\n"
            "\tServicepack = Service Pack 2\n"
            "\tMemory = 1048576KB\n"
            "\tWindows Vista..\n\n\n"
            "== CPU Information ===================================\n\n"
            "CPU ID = AuthenticAMD ( family = 15 , model = 11 , stepping = 2 ) @ 2100 MHz\n\n\n"
            "== Display Information ===============================\n\n"
            "\tDisplay Device = Radeon X1950\n"
            "\tDisplay Driver Version = 6.14.0010.6764\n\n\n"
            "ComputerName:ZUPC\n"
            "( ip : 192.168.1.20 )\n");
}

}  // namespace
