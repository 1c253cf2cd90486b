#include "platform/afx/font.h"

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       LPCSTR lpszFacename) {
  if (m_hObject != nullptr) return FALSE;
  m_hObject = ::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                            bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                            nQuality, nPitchAndFamily, lpszFacename);
  return m_hObject != nullptr;
}

BOOL CFont::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  ::DeleteObject(m_hObject);
  // Makes a second call, such as the destructor's after an explicit one, return FALSE instead of
  // deleting twice.
  m_hObject = nullptr;
  return TRUE;
}

// With the handle nulled, the destructor leaves the font alone.
HFONT CFont::Detach() {
  HFONT hFont = m_hObject;
  m_hObject = nullptr;
  return hFont;
}

// Returns the bytes GDI copied, 0 on failure.
int CFont::GetLogFont(LOGFONTA* pLogFont) const {
  if (m_hObject == nullptr || pLogFont == nullptr) return 0;
  return ::GetObjectA(m_hObject, sizeof(LOGFONTA), pLogFont);
}
