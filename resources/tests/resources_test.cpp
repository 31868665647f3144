// Every icon and bitmap the control form asks for exists at its size, and the lamps keep white
// only where they are transparent.
#include <gtest/gtest.h>

#include "platform/classlib/Gdi.h"
#include "platform/classlib/TestSupport.h"
#include "resources/Resource.h"
#include "resources/Resources.h"

namespace {

TEST(ResourcesTest, ControlFormImagesLoadById) {
  classlib::EnsureApplicationForTesting();
  resources::InstallResources();
  for (UINT id : {162u, 164u, 165u, 166u, 167u, 168u, 169u, 170u, 172u, 173u, 196u, 207u, 208u}) {
    auto* icon = static_cast<HICON>(LoadImage(id, IMAGE_ICON, 0, 0, 0));
    ASSERT_TRUE(icon) << id;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(info.xHotspot, 16u) << id;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  for (UINT id : {IDB_LAMP_RED, IDB_LAMP_GREEN, IDB_LAMP_GREY}) {
    HBITMAP lamp = LoadBitmap(id);
    ASSERT_TRUE(lamp) << id;
    BITMAP info{};
    ASSERT_TRUE(GetObject(lamp, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 80);
    EXPECT_EQ(info.bmHeight, 80);
    EXPECT_EQ(lamp->image.pixel(0, 0), qRgb(255, 255, 255));  // the transparent surround
    int white = 0;
    for (int y = 20; y < 60; ++y)
      for (int x = 20; x < 60; ++x) white += (lamp->image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_EQ(white, 0) << id;  // no hole in the lamp's face
    DeleteObject(lamp);
  }
}

}  // namespace
