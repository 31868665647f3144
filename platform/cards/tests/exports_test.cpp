// The built card libraries export exactly the names of their model's list and the simulator's
// control functions (read from their dynamic symbol tables), and keep no thread-local storage.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/cards/CardFunctions.h"
#include "platform/cards/SimControl.h"
#include "platform/win32/Module.h"

namespace {

#define NAME_OF(name) #name,
#define NAME_OF_CONTROL(result, name, params) #name,
const std::vector<std::string> kZrv31 = {ZRV31_FUNCTIONS(NAME_OF, NAME_OF)};
const std::vector<std::string> kZrv32 = {ZRV32_FUNCTIONS(NAME_OF, NAME_OF)};
const std::vector<std::string> kZrv4410 = {ZRV4410_FUNCTIONS(NAME_OF, NAME_OF)};
const std::vector<std::string> kControls = {SIM_CONTROL_FUNCTIONS(NAME_OF_CONTROL)};

struct DynamicSymbols {
  std::set<std::string> functions;  // defined, global or weak, functions
  std::set<std::string> others;     // any other defined global symbol
  bool threadLocal = false;         // the library has a thread-local storage segment
};

// Reads the defined global symbols of a 64-bit ELF shared library from its .dynsym section.
DynamicSymbols ReadDynamicSymbols(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  DynamicSymbols result;
  if (image.size() < sizeof(Elf64_Ehdr)) return result;
  Elf64_Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return result;
  for (size_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
    if (at + sizeof segment <= image.size()) std::memcpy(&segment, image.data() + at, sizeof segment);
    if (segment.p_type == PT_TLS) result.threadLocal = true;
  }
  auto section = [&](size_t i) {
    Elf64_Shdr s{};
    size_t at = header.e_shoff + i * sizeof(Elf64_Shdr);
    if (at + sizeof s <= image.size()) std::memcpy(&s, image.data() + at, sizeof s);
    return s;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr symtab = section(i);
    if (symtab.sh_type != SHT_DYNSYM) continue;
    Elf64_Shdr strtab = section(symtab.sh_link);
    for (size_t at = symtab.sh_offset; at + sizeof(Elf64_Sym) <= symtab.sh_offset + symtab.sh_size;
         at += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, image.data() + at, sizeof sym);
      int bind = ELF64_ST_BIND(sym.st_info);
      if (sym.st_shndx == SHN_UNDEF || bind == STB_LOCAL || sym.st_name == 0) continue;
      std::string name(image.data() + strtab.sh_offset + sym.st_name);
      (ELF64_ST_TYPE(sym.st_info) == STT_FUNC ? result.functions : result.others).insert(name);
    }
  }
  return result;
}

struct LibraryCase {
  const char* name;
  const std::vector<std::string>* list;
  size_t count;
};

class ExportsTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(ExportsTest, ExportsItsListAndTheControlsAndNothingElse) {
  const LibraryCase& c = GetParam();
  ASSERT_EQ(c.list->size(), c.count);
  DynamicSymbols symbols = ReadDynamicSymbols(std::string(VEXO_BIN_DIR) + "/lib" + c.name + ".so");
  std::set<std::string> expected(c.list->begin(), c.list->end());
  expected.insert(kControls.begin(), kControls.end());
  EXPECT_EQ(symbols.functions, expected);
  EXPECT_TRUE(symbols.others.empty()) << *symbols.others.begin();
  // A library loaded at run time gets its thread-local variables in blocks that the loader
  // allocates as threads first touch them; the leak checker of the sanitizer builds misreads
  // such a block now and then and crashes at the program's exit.
  EXPECT_FALSE(symbols.threadLocal);
}

INSTANTIATE_TEST_SUITE_P(Models, ExportsTest,
                         ::testing::Values(LibraryCase{"ZRV31", &kZrv31, 76},
                                           LibraryCase{"ZRV32", &kZrv32, 99},
                                           LibraryCase{"ZRV4410", &kZrv4410, 172}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
