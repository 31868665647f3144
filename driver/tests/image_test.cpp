// The Windows build of the driver: zrv32.sys must be a 64-bit native-subsystem image flagged as a
// WDM driver, entered at DriverEntry, importing from the kernel and the hardware layer only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Holds the whole file in memory and finds its way by header offsets. Numeric reads past the end
// give 0, so a cut-off image fails the expectations on its fields.
class PeImage {
 public:
  explicit PeImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A file that can't be opened leaves the buffer empty. Above 0x40 bytes, the header offset at
  // 0x3C can be read whole.
  bool Loaded() const { return bytes_.size() > 0x40; }
  // Little-endian: the bytes 4D 5A read as 0x5A4D.
  uint16_t U16(size_t at) const { return at + 2 <= bytes_.size() ? uint16_t(B(at) | B(at + 1) << 8) : 0; }
  uint32_t U32(size_t at) const { return uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16; }
  size_t Pe() const { return U32(0x3C); }
  // Skips the 4-byte signature and the 20-byte COFF header.
  size_t Optional() const { return Pe() + 24; }
  size_t Sections() const { return Optional() + U16(Pe() + 20); }
  int SectionCount() const { return U16(Pe() + 6); }
  // File offset of a virtual address, or 0; the section's characteristics through flags.
  size_t OffsetOf(uint32_t rva, uint32_t* flags = nullptr) const {
    for (int i = 0; i < SectionCount(); ++i) {
      size_t s = Sections() + 40 * size_t(i);
      // A section spans the larger of its virtual and raw sizes. With a section at 0x1000 whose
      // data starts at file offset 0x400, rva 0x1010 gives 0x410.
      uint32_t va = U32(s + 12), size = std::max(U32(s + 8), U32(s + 16));
      if (rva >= va && rva < va + size) {
        if (flags) *flags = U32(s + 36);
        return U32(s + 20) + (rva - va);
      }
    }
    return 0;
  }
  std::string CString(size_t at) const {
    std::string text;
    while (at < bytes_.size() && bytes_[at]) text += char(bytes_[at++]);
    return text;
  }
  // Virtual address of a symbol of the COFF symbol table, or 0 when there is none.
  uint32_t SymbolAddress(const std::string& name) const {
    size_t table = U32(Pe() + 12);
    uint32_t count = U32(Pe() + 16);
    if (!table || !count) return 0;
    // The string table follows the last 18-byte symbol record directly.
    size_t strings = table + 18 * size_t(count);
    for (uint32_t i = 0; i < count; ++i) {
      size_t s = table + 18 * size_t(i);
      // Names over 8 characters, such as DriverEntry with 11, have four zero bytes and then a
      // string table offset. An 8-character name has no terminator, hence strnlen.
      std::string symbol = U32(s) == 0 ? CString(strings + U32(s + 4))
                                       : std::string(reinterpret_cast<const char*>(&bytes_[s]),
                                                     strnlen(reinterpret_cast<const char*>(&bytes_[s]), 8));
      // Section numbers count from 1; zero and negative ones mark symbols that lie in no section.
      int section = int16_t(U16(s + 12));
      if (symbol == name && section > 0)
        return U32(Sections() + 40 * size_t(section - 1) + 12) + U32(s + 8);
      // Auxiliary records take up slots of the table and would otherwise be read as symbols.
      i += B(s + 17);  // auxiliary records
    }
    return 0;
  }

 private:
  uint8_t B(size_t at) const { return at < bytes_.size() ? uint8_t(bytes_[at]) : 0; }
  std::vector<char> bytes_;
};

TEST(DriverImage, IsAWdmDriverEnteredAtDriverEntryImportingOnlyTheKernel) {
  std::string path = ZRV32_SYS_PATH;
  if (path.empty()) GTEST_FAIL() << "the cross compiler was not found: zrv32.sys was not built";
  PeImage image(path);
  ASSERT_TRUE(image.Loaded()) << path;
  ASSERT_EQ(image.U16(0), 0x5A4D);
  // Both signatures are fatal checks, since the offsets used below mean nothing without them.
  ASSERT_EQ(image.U32(image.Pe()), 0x00004550u);
  EXPECT_EQ(image.U16(image.Pe() + 4), 0x8664) << "x64 machine";
  size_t opt = image.Optional();
  EXPECT_EQ(image.U16(opt), 0x20B) << "PE32+";
  EXPECT_EQ(image.U16(opt + 68), 1) << "native subsystem";
  EXPECT_TRUE(image.U16(opt + 70) & 0x2000) << "WDM driver flag";
  EXPECT_EQ(image.U16(image.Pe() + 22) & 0x2000, 0) << "not a DLL";

  uint32_t entry = image.U32(opt + 16);
  ASSERT_NE(entry, 0u) << "no entry point (DriverEntry not extern \"C\"?)";
  uint32_t flags = 0;
  ASSERT_NE(image.OffsetOf(entry, &flags), 0u);
  EXPECT_TRUE(flags & 0x20000000) << "entry in an executable section";
  uint32_t driverEntry = image.SymbolAddress("DriverEntry");
  // A stripped image has no symbols, so the entry is compared only when the name is found.
  if (driverEntry) {
    EXPECT_EQ(entry, driverEntry);
  }

  uint32_t imports = image.U32(opt + 112 + 8);
  ASSERT_NE(imports, 0u) << "no import table";
  size_t at = image.OffsetOf(imports);
  ASSERT_NE(at, 0u);
  std::set<std::string> dlls;
  // Import descriptors are 20 bytes long and end with one whose name is 0; reading past the file
  // gives 0 too, so the loop ends there as well.
  for (;; at += 20) {
    uint32_t name = image.U32(at + 12);
    if (!name) break;
    std::string dll = image.CString(image.OffsetOf(name));
    // Import names vary in case. Taking unsigned char keeps tolower defined for bytes above 0x7F.
    std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::tolower(c); });
    dlls.insert(dll);
  }
  EXPECT_TRUE(dlls.count("ntoskrnl.exe"));
  for (const std::string& dll : dlls)
    EXPECT_TRUE(dll == "ntoskrnl.exe" || dll == "hal.dll") << "imports from " << dll;
}

}  // namespace
