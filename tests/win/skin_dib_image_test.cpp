// The skin's DIB image: the picture's pixels in a DIB section, one memory DC
// shared by nested users and let go of with the last, and nothing left of
// either once the image is released.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "skin/dib_image_win.h"
#include "skin/png_image.h"

namespace {

// A 2 x 2 32-bit picture: blue, green / red, white.
skin::PngImage TwoByTwo() {
  skin::PngImage picture;
  picture.width = 2;
  picture.height = 2;
  picture.bits_per_pixel = 32;
  picture.stride = skin::DibStride(32, 2);
  picture.pixels = {255, 0, 0, 255, 0, 255, 0, 255,  // top row
                    0, 0, 255, 255, 255, 255, 255, 255};
  return picture;
}

bool Exists(HGDIOBJ object) { return ::GetObjectType(object) != 0; }

TEST(DibImage, NestedUsersShareOneDcThatGoesWithTheLast) {
  skin::DibImage image;
  ASSERT_TRUE(image.Assign(TwoByTwo()));
  const HBITMAP bitmap = image.Bitmap();
  HDC shared = nullptr;
  {
    const skin::DibImage::MemoryDcUse outer(image);
    shared = outer.Get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(::GetCurrentObject(shared, OBJ_BITMAP), bitmap);
    EXPECT_EQ(::GetPixel(shared, 0, 0), RGB(0, 0, 255)) << "top-down rows, blue first";
    EXPECT_EQ(::GetPixel(shared, 0, 1), RGB(255, 0, 0));
    {
      const skin::DibImage::MemoryDcUse inner(image);
      EXPECT_EQ(inner.Get(), shared);
      EXPECT_EQ(image.DcUseCount(), 2);
    }
    EXPECT_TRUE(Exists(shared)) << "the outer user still draws with it";
  }
  EXPECT_EQ(image.DcUseCount(), 0);
  EXPECT_FALSE(Exists(shared));
  EXPECT_TRUE(Exists(bitmap)) << "the picture stays for the next user";
}

TEST(DibImage, ReleaseLeavesNoDcAndNoBitmap) {
  skin::DibImage image;
  ASSERT_TRUE(image.Assign(TwoByTwo()));
  const HBITMAP first = image.Bitmap();
  {
    const skin::DibImage::MemoryDcUse use(image);
    const HDC dc = use.Get();
    ASSERT_NE(dc, nullptr);
    // Released while in use: the DC goes with the picture.
    image.Release();
    EXPECT_FALSE(Exists(dc));
    EXPECT_FALSE(Exists(first));
    EXPECT_EQ(image.Bitmap(), nullptr);
    EXPECT_EQ(image.Pixels(), nullptr);
  }
  EXPECT_EQ(image.DcUseCount(), 0);

  // A picture that cannot be made lets go of the one before too.
  ASSERT_TRUE(image.Assign(TwoByTwo()));
  const HBITMAP second = image.Bitmap();
  ASSERT_TRUE(Exists(second));
  EXPECT_FALSE(image.Assign(skin::PngImage{}));
  EXPECT_EQ(image.Bitmap(), nullptr);
  EXPECT_FALSE(Exists(second));
}

}  // namespace
