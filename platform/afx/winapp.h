// CWinThread and CWinApp: the application object of a module. Its one service here is the
// pre-translation of queued messages (see PreTranslateMessage).
#ifndef PLATFORM_AFX_WINAPP_H_
#define PLATFORM_AFX_WINAPP_H_

#include <windows.h>

class CWinThread {
 public:
  CWinThread() = default;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
  virtual ~CWinThread() = default;

  // A message without a window is a thread message: TRUE when this object handles it (the
  // framework adds no handlers of its own). Any other message is offered from its window up
  // through the parents to every window object of the current module state, stopping at the
  // first that swallows it (CWnd::WalkPreTranslateTree). TRUE: do not dispatch the message.
  virtual BOOL PreTranslateMessage(MSG* pMsg);

 protected:
  // A thread message: TRUE when handled. FALSE here, for an application without such handlers.
  virtual BOOL PreTranslateThreadMessage(MSG* pMsg);
};

class CWinApp : public CWinThread {};

#endif  // PLATFORM_AFX_WINAPP_H_
