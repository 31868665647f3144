// Coverage-guided fuzz target of the bitmaps: the page logo read from a .bmp file, and the
// device-independent bitmap that builds images and writes them as .bmp files. The first byte
// picks what the rest stands for.
//
// Rules:
// - Any bytes as the logo file: a logo always comes back, and it is the picture that the file
//   decodes to, or the built-in logo when the file does not decode; the file is left as it is.
// - Any image of the bitmap (size up to 64 x 64, depth 1, 4, 8, 24 or 32, palette and pixels
//   from the input): its block has the layout of its size, a pixel write lands in its row from
//   the top, the file it writes is the file header and the block, and that file, loaded as the
//   logo, shows every pixel in the colour the image holds for it.
// - Any size and depth: a size whose block fits in 32 bits is made with exactly that block (tried
//   up to 16 MB), any other is refused and leaves an empty image.
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstring>
#include <string>

#include "controls/DibImage.h"
#include "core/tests/fuzz/FuzzSupport.h"
#include "platform/classlib/Gdi.h"
#include "platform/classlib/TestSupport.h"
#include "resources/Resource.h"
#include "resources/Resources.h"
#include "ui/PageCommon.h"

namespace {

using fuzz::Check;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  template <typename T>
  T Take() {
    T value{};
    std::size_t n = std::min(sizeof value, m_size - std::min(m_at, m_size));
    std::memcpy(&value, m_data + m_at, n);
    m_at += sizeof value;
    return value;
  }
  // The next byte, the input read round and round (zero for an empty input).
  std::uint8_t Cycle() { return m_size == 0 ? 0 : m_data[m_cycle++ % m_size]; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
  std::size_t m_cycle = 0;
};

const std::string& LogoFile() {
  static const std::string path = [] {
    Check(mkdir(fuzz::File("Picture").c_str(), 0755) == 0, "the picture folder can be made");
    return fuzz::File("Picture/LOGO-ENG.bmp");
  }();
  return path;
}

// The logo loaded with the scratch folder as the current one, as 32-bit RGB; the current
// folder is put back, so that the fuzzer's own files land where it was started.
QImage LoadLogo() {
  char here[4096];
  Check(getcwd(here, sizeof here) != nullptr && chdir(fuzz::Folder().c_str()) == 0, "the folder can be entered");
  HBITMAP logo = LoadPageLogo(0);
  Check(chdir(here) == 0, "the folder can be left");
  Check(logo != nullptr, "a logo always comes back");
  QImage image = logo->image;
  DeleteObject(logo);
  return image;
}

const QImage& BuiltInLogo() {
  static const QImage image = [] {
    HBITMAP logo = LoadBitmap(IDB_PAGE_LOGO);
    Check(logo != nullptr, "the built-in logo exists");
    QImage copy = logo->image;
    DeleteObject(logo);
    return copy;
  }();
  return image;
}

void CheckLogoFile(const std::string& bytes) {
  fuzz::WriteWhole(LogoFile(), bytes);
  QImage decoded(QString::fromStdString(LogoFile()));
  QImage logo = LoadLogo();
  if (decoded.isNull()) {
    Check(logo == BuiltInLogo(), "a file that does not decode shows the built-in logo");
  } else {
    decoded = decoded.convertToFormat(QImage::Format_RGB32);
    Check(logo.size() == decoded.size(), "a file that decodes shows its picture in its size");
    // The pixels of a file cut short past its header are whatever the decoder's block held
    // (every block is filled with one byte under the address sanitizer, see below); they are
    // compared only when two decodes agree on them.
    QImage again = QImage(QString::fromStdString(LogoFile())).convertToFormat(QImage::Format_RGB32);
    if (again == decoded) Check(logo == decoded, "a file that decodes shows its picture");
  }
  Check(fuzz::ReadWhole(LogoFile()) == bytes, "loading leaves the file as it is");
}

// The colour the image holds for pixel (x, y), y counted from the top, as 0xRRGGBB.
std::uint32_t ColourAt(const CDibImage& dib, int x, int y) {
  const BYTE* row = dib.GetBits() + static_cast<std::size_t>(dib.GetHeight() - 1 - y) * dib.GetLineWidth();
  const RGBQUAD* palette = reinterpret_cast<const RGBQUAD*>(dib.GetBlock() + sizeof(BITMAPINFOHEADER));
  int index = 0;
  switch (dib.GetBitCount()) {
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15; break;
    case 8: index = row[x]; break;
    case 24: return (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
    default: return (row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x];
  }
  const RGBQUAD& entry = palette[index];
  return (entry.rgbRed << 16) | (entry.rgbGreen << 8) | entry.rgbBlue;
}

void CheckImage(Input& input) {
  static const int kDepths[] = {1, 4, 8, 24, 32};
  const int width = 1 + input.Take<std::uint8_t>() % 64;
  const int height = 1 + input.Take<std::uint8_t>() % 64;
  const int depth = kDepths[input.Take<std::uint8_t>() % 5];
  CDibImage dib;
  Check(dib.Create(width, height, depth) != nullptr, "an ordinary size is made");
  const DWORD stride = ((width * depth + 31) / 32) * 4;
  const WORD colours = depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 256 : 0;
  Check(dib.GetLineWidth() == stride && dib.GetNumColors() == colours &&
            dib.GetSize() == 40 + 4u * colours + stride * height &&
            dib.GetBits() == dib.GetBlock() + 40 + 4 * colours,
        "the block has the layout of its size");
  for (int i = 0; i < colours; ++i) {
    BYTE r = input.Cycle(), g = input.Cycle(), b = input.Cycle();
    dib.SetPaletteIndex(static_cast<BYTE>(i), r, g, b);
  }
  for (DWORD i = 0; i < stride * height; ++i) dib.GetBits()[i] = input.Cycle();
  if (depth == 8) {
    const int x = input.Take<std::uint8_t>() % width, y = input.Take<std::uint8_t>() % height;
    const BYTE value = input.Take<std::uint8_t>();
    dib.SetPixelIndex(x, y, value);
    Check(dib.GetBits()[static_cast<std::size_t>(height - 1 - y) * stride + x] == value,
          "a pixel write lands in its row from the top");
  }

  Check(dib.WriteBmp(LogoFile().c_str()) == 1, "the image is written");
  const std::string file = fuzz::ReadWhole(LogoFile());
  const std::uint32_t fileSize = dib.GetSize() + 14, offset = 14 + 40 + dib.GetPaletteSize();
  std::string head = "BM";
  head.append(reinterpret_cast<const char*>(&fileSize), 4).append(4, '\0');
  head.append(reinterpret_cast<const char*>(&offset), 4);
  Check(file == head + std::string(reinterpret_cast<const char*>(dib.GetBlock()), dib.GetSize()),
        "the file is the file header and the block");

  QImage logo = LoadLogo();
  Check(logo.width() == width && logo.height() == height, "the written file loads in its size");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      Check((logo.pixel(x, y) & 0xFFFFFFu) == ColourAt(dib, x, y), "every pixel shows its colour");
}

void CheckSize(Input& input) {
  const int width = input.Take<std::int32_t>(), height = input.Take<std::int32_t>();
  const int depth = input.Take<std::uint8_t>() % 40;
  const bool valid = width > 0 && height > 0 && depth > 0 && depth <= 32;
  const std::uint64_t stride = valid ? ((static_cast<std::uint64_t>(width) * depth + 31) / 32) * 4 : 0;
  const std::uint64_t colours = depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 256 : 0;
  const std::uint64_t total = 40 + 4 * colours + stride * static_cast<std::uint64_t>(valid ? height : 0);
  const bool fits = valid && total <= 0xFFFFFFFFu;
  if (fits && total > (16u << 20)) return;  // would be made, but too large to try here
  CDibImage dib;
  Check(dib.Create(3, 3, 8) != nullptr, "an ordinary size is made");
  BYTE* block = dib.Create(width, height, depth);
  if (!fits) {
    Check(block == nullptr && dib.GetBlock() == nullptr && dib.GetBits() == nullptr && dib.GetSize() == 0 &&
              dib.GetWidth() == 0 && dib.GetLineWidth() == 0,
          "a size whose block does not fit is refused and leaves an empty image");
    dib.SetPixelIndex(width / 2, height / 2, 1);  // an empty image takes no pixel
    dib.Clear(1);
    return;
  }
  Check(block != nullptr && dib.GetSize() == total && dib.GetLineWidth() == stride,
        "a size that fits is made with exactly its block");
  dib.Clear(0x5A);
  dib.SetPixelIndex(width - 1, 0, 1);
  dib.SetPixelIndex(0, height - 1, 2);
}

}  // namespace

// Under the address sanitizer: every new block filled with the same byte, however large, so that
// the pixels that a file cut short leaves to the decoder are the same on every decode.
extern "C" const char* __asan_default_options() { return "max_malloc_fill_size=2147483647"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    classlib::EnsureApplicationForTesting();
    resources::InstallResources();
    LogoFile();
    BuiltInLogo();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  Input input(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: CheckLogoFile(fuzz::Bytes(data + 1, size - 1)); break;
    case 1: CheckImage(input); break;
    default: CheckSize(input); break;
  }
  return 0;
}
