// Bitmap 5131: 16x16, 24 bits, its background the panel's grey 192,192,192.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/afx/afx.h"
#include "src/module/module_state.h"
#ifndef _WIN32
#include "src/resources/resource_table.h"
#endif

namespace {

// Loads bitmap 5131 and checks its size, depth and first pixel. The Windows branch goes through
// the module's resource handle, while the other parses the BMP bytes held in g_ocoResourceTable.
TEST(SearchBitmap, IsSixteenSquareTwentyFourBitOnGrey) {
#ifdef _WIN32
  HINSTANCE hInst = AfxGetStaticModuleState()->m_hCurrentResourceHandle;
  HBITMAP hBmp = static_cast<HBITMAP>(
      LoadImageA(hInst, MAKEINTRESOURCEA(5131), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(hBmp, nullptr);
  DIBSECTION dib{};
  // GetObject fills a whole DIBSECTION only for a DIB section, hence LR_CREATEDIBSECTION above.
  ASSERT_EQ(GetObjectA(hBmp, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  EXPECT_EQ(dib.dsBm.bmWidth, 16);
  EXPECT_EQ(dib.dsBm.bmHeight, 16);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
  const unsigned char* px = static_cast<const unsigned char*>(dib.dsBm.bmBits);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[0], 192);
  EXPECT_EQ(px[1], 192);
  EXPECT_EQ(px[2], 192);
  DeleteObject(hBmp);
#else
  const AFX_RESOURCE_TABLE& t = g_ocoResourceTable;
  ASSERT_EQ(t.nBitmaps, 1);
  EXPECT_EQ(t.pBitmaps[0].nID, 5131u);
  const unsigned char* p = t.pBitmaps[0].pData;
  // 54 is the 14-byte file header plus the 40-byte info header. Rows of 48 bytes need no padding,
  // so the least size is 822.
  ASSERT_GE(t.pBitmaps[0].nSize, 54u + 16u * 16u * 3u);
  ASSERT_EQ(std::memcmp(p, "BM", 2), 0);
  int32_t w, h;
  uint16_t bpp;
  uint32_t off;
  std::memcpy(&off, p + 10, 4);
  std::memcpy(&w, p + 18, 4);
  std::memcpy(&h, p + 22, 4);
  std::memcpy(&bpp, p + 28, 2);
  EXPECT_EQ(w, 16);
  // A negative height marks a BMP stored top row first.
  EXPECT_EQ(h < 0 ? -h : h, 16);
  EXPECT_EQ(bpp, 24);
  EXPECT_EQ(p[off], 192);
  EXPECT_EQ(p[off + 1], 192);
  EXPECT_EQ(p[off + 2], 192);
#endif
}

}  // namespace
