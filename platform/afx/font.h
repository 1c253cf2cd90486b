// CFont: owns one GDI font handle and deletes it when the object goes (or with DeleteObject).
#ifndef PLATFORM_AFX_FONT_H_
#define PLATFORM_AFX_FONT_H_

#include <windows.h>

class CFont {
 public:
  CFont() = default;
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;
  ~CFont() { DeleteObject(); }

  // FALSE when the object already holds a font or the font cannot be made.
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                  BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                  BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
  // Deletes the font held, if any; FALSE when there was none.
  BOOL DeleteObject();

  // Gives up ownership: the caller deletes the handle.
  HFONT Detach();

  // The font held, or null.
  HFONT GetSafeHandle() const { return m_hObject; }
  // The font's description into *pLogFont: the bytes written, 0 without a font or for null.
  int GetLogFont(LOGFONTA* pLogFont) const;

  HFONT m_hObject = nullptr;
};

#endif  // PLATFORM_AFX_FONT_H_
