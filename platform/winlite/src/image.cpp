// LoadImageA for bitmaps: IMAGE_BITMAP from an RT_BITMAP resource of a module (a packed DIB:
// BITMAPINFOHEADER, palette, pixel rows), at its natural size; LR_CREATEDIBSECTION and
// LR_DEFAULTCOLOR are accepted and make no difference. Not implemented: icons and cursors,
// files (LR_LOADFROMFILE), OEM images (null module), stretching to cx/cy, colour mapping.
#include <cstring>

#include "internal.h"

extern "C" HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  (void)fuLoad;
  if (type != IMAGE_BITMAP || !hInst || cx != 0 || cy != 0) return nullptr;
  HRSRC res = FindResourceA(hInst, name, RT_BITMAP);
  if (!res) return nullptr;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(hInst, res)));
  const DWORD size = SizeofResource(hInst, res);
  if (!data || size < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER h;
  memcpy(&h, data, sizeof(h));
  if (h.biSize < sizeof(h) || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biPlanes != 1 || h.biCompression != BI_RGB) {
    return nullptr;
  }
  const DWORD colors = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? 1u << h.biBitCount : 0u);
  const size_t offset = h.biSize + size_t(colors) * 4;
  const size_t stride = ((size_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  const size_t rows = static_cast<size_t>(h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight);
  if (offset > size || stride * rows > size - offset) return nullptr;
  return winlite::CreateBitmapFromDib(h, data + offset, stride * rows);
}
