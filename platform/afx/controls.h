// The framework's wrappers of the built-in controls: CButton ("button"), CEdit ("edit") and
// CStatic ("static"). CButton's and CStatic's Create make the control as a child of pParentWnd
// with id nID and subclass it (see cwnd.h); an edit is made with CWnd's own CreateEx. Deleting
// the object destroys the control. CWnd's own Create stays visible beside each shorter one.
#ifndef PLATFORM_AFX_CONTROLS_H_
#define PLATFORM_AFX_CONTROLS_H_

#include <windows.h>

#include "platform/afx/cwnd.h"

class CButton : public CWnd {
 public:
  using CWnd::Create;
  // As CWnd::Create with the "button" class: TRUE when the control exists afterwards.
  BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE, as the control answers.
  int GetCheck() const;
  void SetCheck(int nCheck);
  // The image shown before; the button does not own either bitmap.
  HBITMAP SetBitmap(HBITMAP hBitmap);
};

class CEdit : public CWnd {};

class CStatic : public CWnd {
 public:
  using CWnd::Create;
  // As CWnd::Create with the "static" class: TRUE when the control exists afterwards.
  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
};

#endif  // PLATFORM_AFX_CONTROLS_H_
