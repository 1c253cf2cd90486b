/*
 * Splits queued messages on hwnd before any window lookup; a null pMsg is answered FALSE, as
 * unhandled.
 */
#include "platform/afx/winapp.h"

#include "platform/afx/cwnd.h"

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (pMsg == nullptr) return FALSE;
  if (pMsg->hwnd == nullptr) return PreTranslateThreadMessage(pMsg);
  return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL CWinThread::PreTranslateThreadMessage(MSG*) { return FALSE; }
