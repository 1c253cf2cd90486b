#include "platform/afx/dc.h"

COLORREF CDC::SetTextColor(COLORREF crColor) {
  return m_hDC == nullptr ? CLR_INVALID : ::SetTextColor(m_hDC, crColor);
}

COLORREF CDC::SetBkColor(COLORREF crColor) {
  return m_hDC == nullptr ? CLR_INVALID : ::SetBkColor(m_hDC, crColor);
}

int CDC::SetBkMode(int nBkMode) { return m_hDC == nullptr ? 0 : ::SetBkMode(m_hDC, nBkMode); }
