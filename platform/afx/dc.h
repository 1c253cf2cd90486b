// CDC: the framework's object for a device context, as the control-colour handler receives it.
//
// The stand-in offers only the borrowed form: a CDC wraps an HDC that someone else owns (the
// system, for the length of a WM_CTLCOLORxxx message) and never deletes it. The calls are the
// system's on that HDC. Threads: the user-interface thread, as the windows that own the DCs.
#ifndef PLATFORM_AFX_DC_H_
#define PLATFORM_AFX_DC_H_

#include <windows.h>

class CDC {
 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  ~CDC() = default;

  // Wraps hDC, which stays its owner's; FALSE when this object already wraps one or hDC is null.
  BOOL Attach(HDC hDC) {
    if (m_hDC != nullptr || hDC == nullptr) return FALSE;
    m_hDC = hDC;
    return TRUE;
  }
  // The HDC wrapped, which this object no longer wraps; null when there was none.
  HDC Detach() {
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    return hDC;
  }
  // The HDC wrapped, or null.
  HDC GetSafeHdc() const { return m_hDC; }

  // The previous colour or mode, as the system answers (CLR_INVALID or 0 without an HDC).
  COLORREF SetTextColor(COLORREF crColor);
  COLORREF SetBkColor(COLORREF crColor);
  int SetBkMode(int nBkMode);

  HDC m_hDC = nullptr;
};

#endif  // PLATFORM_AFX_DC_H_
