// For people to look at, not a test: shows the settings panel in a host-coloured window, as a
// host embeds it, and saves what the window shows at 96 and 144 DPI as BMP files.
//
//   panel_screenshots <output folder>
//
// Writes panel_96dpi.bmp and panel_144dpi.bmp there; exits nonzero when it could not.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/kit/host_objects.h"
#include "src/module/exports.h"
#include "src/rule/oco_ids.h"

namespace {

// The program puts the rule's panel into a popup window filled with a colour of its own and copies
// that window's pixels to disk at two scales. main makes the window and the rule, fills in a
// symbol and two prices, then for both DPI values scales, moves, repaints and saves. SaveClient
// copies what the window shows at that moment, so the repaint and Pump have to come before it. A
// failed save turns the exit code to 1 but does not stop the other size.
const COLORREF kHostColour = RGB(214, 226, 240);

// Offers a message to the plug-in first and passes it on when it was not swallowed. The limit of
// 1000 messages ends the loop even if painting keeps producing new ones.
void Pump() {
  MSG msg;
  for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (!ReceiveMsg(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// The window's client area as a 24-bit bottom-up BMP.
bool SaveClient(HWND hWnd, const std::string& strPath) {
  RECT rc;
  GetClientRect(hWnd, &rc);
  const int cx = rc.right, cy = rc.bottom;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = cx;
  bi.bmiHeader.biHeight = cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  HDC hWindowDC = GetDC(hWnd);
  HDC hMemDC = CreateCompatibleDC(hWindowDC);
  HBITMAP hBitmap = CreateDIBSection(hWindowDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (hBitmap == nullptr) return false;
  HGDIOBJ hOld = SelectObject(hMemDC, hBitmap);
  BitBlt(hMemDC, 0, 0, cx, cy, hWindowDC, 0, 0, SRCCOPY);
  SelectObject(hMemDC, hOld);
  // BMP rows are padded to a multiple of 4 bytes. At 96 DPI cx is 410, so 1230 bytes of pixels
  // become 1232; at 144 DPI cx is 615 and 1845 becomes 1848.
  const DWORD nStride = ((cx * 3 + 3) / 4) * 4;
  const DWORD nImage = nStride * cy;
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;  // "BM"
  // A 24-bit image has no colour table, so the pixels start right after the two headers, at 14 +
  // 40 = 54.
  fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
  fh.bfSize = fh.bfOffBits + nImage;
  bool bOk = false;
  if (FILE* f = fopen(strPath.c_str(), "wb")) {
    bOk = fwrite(&fh, sizeof(fh), 1, f) == 1 &&
          fwrite(&bi.bmiHeader, sizeof(bi.bmiHeader), 1, f) == 1 &&
          fwrite(pBits, 1, nImage, f) == nImage;
    // fclose stands first so that the file is closed even after a failed write, and an error while
    // flushing also counts as failure.
    bOk = fclose(f) == 0 && bOk;
  }
  DeleteObject(hBitmap);
  DeleteDC(hMemDC);
  ReleaseDC(hWnd, hWindowDC);
  return bOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: panel_screenshots <output folder>\n");
    return 2;
  }
  const std::string strFolder = argv[1];
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = CreateSolidBrush(kHostColour);
  wc.lpszClassName = "OcoScreenshotHost";
  RegisterClassA(&wc);
  HWND hHost = CreateWindowExA(0, wc.lpszClassName, "OCO", WS_POPUP | WS_VISIBLE, 0, 0, 640, 340,
                               nullptr, nullptr, wc.hInstance, nullptr);
  if (hHost == nullptr) return 1;

  hostkit::KitRuleHost host;
  host.Orders().SetColor(4, kHostColour);
  ITradeRule* pRule = GetTradeRule(hHost, &host, nullptr, hHost);
  HWND hPanel = pRule->GetPanelHwnd();
  pRule->SetTradeSymbol(0, "2330", "TW");
  SetWindowTextA(GetDlgItem(hPanel, kPrice1EditID), "101.5");
  SetWindowTextA(GetDlgItem(hPanel, kPrice2EditID), "98");
  ShowWindow(hPanel, SW_SHOW);

  int nResult = 0;
  for (int nDPI : {96, 144}) {
    pRule->SetDPI(nDPI);
    // 410 by 210 at 96 DPI, 615 by 315 at 144.
    const int cx = 410 * nDPI / 96, cy = 210 * nDPI / 96;
    MoveWindow(hHost, 0, 0, cx, cy, TRUE);
    MoveWindow(hPanel, 0, 0, cx, cy, TRUE);
    RedrawWindow(hHost, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    const std::string strPath = strFolder + "\\panel_" + std::to_string(nDPI) + "dpi.bmp";
    if (!SaveClient(hHost, strPath)) {
      fprintf(stderr, "could not write %s\n", strPath.c_str());
      nResult = 1;
    } else {
      printf("wrote %s\n", strPath.c_str());
    }
  }
  pRule->Release();
  DestroyWindow(hHost);
  return nResult;
}
