// CWnd: the framework's object for one window, and the dispatch of that window's messages to it
// through a message map.
//
// A window made through Create/CreateEx, or taken over with Attach/SubclassWindow, belongs to
// the module state that was current then: it sits in that state's permanent map, and every
// message to it runs with that state current. Windows of the framework's default class (class
// name null in Create) are attached from their very first message, so WM_NCCREATE and WM_CREATE
// reach the object; windows of other classes (the controls) are attached and subclassed as soon
// as CreateWindowEx returns. When the window is destroyed the object is detached (m_hWnd becomes
// null) and PostNcDestroy runs; deleting an object whose window still exists destroys the window.
//
// FromHandlePermanent answers the current module's own object for a handle, or null. FromHandle
// also wraps any other live window (a window of the host, say) in a temporary object that the
// module state owns: valid while that window lives, never deleted by the caller.
//
// Message maps: a class declares DECLARE_MESSAGE_MAP() and lists its handlers between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(). Entries are searched from the most
// derived class down; a message without an entry goes to the window's previous procedure (or
// DefWindowProc). The handlers a base offers (OnCreate, OnCtlColor, OnDestroy) do what that
// default processing does.
//
// Threads: the user-interface thread only, as the windows themselves.
#ifndef PLATFORM_AFX_CWND_H_
#define PLATFORM_AFX_CWND_H_

#include <windows.h>

#include "platform/afx/cstring.h"
#include "platform/afx/dc.h"
#include "platform/afx/module_state.h"

#ifndef WM_CTLCOLOR
// One entry for the whole WM_CTLCOLORxxx family; the handler is told which (CTLCOLOR_xxx).
#define WM_CTLCOLOR 0x0019
#endif

class CWnd;
struct CCreateContext;

typedef LRESULT (*AFX_MSG_CALL)(CWnd* pWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND entries match notification code nCode from ids nID to nLastID
  UINT nCode;
  UINT nID;
  UINT nLastID;
  AFX_MSG_CALL pfnCall;  // null ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for CWnd itself
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    typedef theClass ThisClass;                                                     \
    typedef baseClass TheBaseClass;                                                 \
    static_cast<void>(static_cast<ThisClass*>(nullptr));                            \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, nullptr }                                                                       \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

#define ON_WM_CREATE()                                                                         \
  {WM_CREATE, 0, 0, 0, [](CWnd* pWnd, UINT, WPARAM, LPARAM lParam) -> LRESULT {                \
     return static_cast<ThisClass*>(pWnd)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); \
   }},
#define ON_WM_PAINT()                                                   \
  {WM_PAINT, 0, 0, 0, [](CWnd* pWnd, UINT, WPARAM, LPARAM) -> LRESULT { \
     static_cast<ThisClass*>(pWnd)->OnPaint();                          \
     return 0;                                                          \
   }},
#define ON_WM_DESTROY()                                                   \
  {WM_DESTROY, 0, 0, 0, [](CWnd* pWnd, UINT, WPARAM, LPARAM) -> LRESULT { \
     static_cast<ThisClass*>(pWnd)->OnDestroy();                          \
     return 0;                                                            \
   }},
// OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) -> HBRUSH, for every WM_CTLCOLORxxx. pDC
// wraps the message's HDC for the length of the call.
#define ON_WM_CTLCOLOR()                                                                          \
  {WM_CTLCOLOR, 0, 0, 0, [](CWnd* pWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) -> LRESULT { \
     CDC dc;                                                                                      \
     dc.Attach(reinterpret_cast<HDC>(wParam));                                                    \
     const HBRUSH hBrush = static_cast<ThisClass*>(pWnd)->OnCtlColor(                             \
         &dc, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), nMessage - WM_CTLCOLORMSGBOX);    \
     dc.Detach();                                                                                 \
     return reinterpret_cast<LRESULT>(hBrush);                                                    \
   }},
// memberFxn(UINT nID) for notification wNotifyCode from any control with an id in [id, idLast].
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                     \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast), \
   [](CWnd* pWnd, UINT, WPARAM wParam, LPARAM) -> LRESULT {                                      \
     static_cast<ThisClass*>(pWnd)->memberFxn(LOWORD(wParam));                                   \
     return 0;                                                                                   \
   }},

class CWnd {
 public:
  CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  // lpszClassName null: the framework's default class. TRUE when the window exists afterwards;
  // FALSE when this object already has a window or creation failed.
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  // As Create, with extended styles; the first form gives a child window the id nID. TRUE when
  // the window exists afterwards; FALSE when this object already has one or creation failed.
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                LPVOID lpParam = nullptr);
  // FALSE without a window; otherwise the system's answer. The object stays, detached.
  virtual BOOL DestroyWindow();

  // The current module's object for hWnd, or a temporary wrapper of another live window; null
  // for a null or dead handle.
  static CWnd* FromHandle(HWND hWnd);
  // The current module's object for hWnd, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Makes this object the current module's object for hWnd; FALSE when this object already has a
  // window or hWnd already has an object.
  BOOL Attach(HWND hWndNew);
  // Releases the window from this object (and from its own procedure, if it was subclassed) and
  // returns it; null when the object had none. The window lives on.
  HWND Detach();
  // Attach, and send hWnd's messages through this object first.
  BOOL SubclassWindow(HWND hWnd);

  // Offers a queued message to this window before it is dispatched; TRUE swallows it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // From pMsg's window up through its parents (stopping after hWndStop), offers the message to
  // every window that is an object of the current module; TRUE at the first that swallows it.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

  // The system's calls on m_hWnd. GetWindowText gives "" for a window without text;
  // EnableWindow is nonzero when the window was disabled before.
  void SetWindowText(LPCSTR lpszString);
  void GetWindowText(CString& rString) const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  void GetClientRect(LPRECT lpRect) const;
  void Invalidate(BOOL bErase = TRUE);

  // The window that had the focus before, as FromHandle gives it.
  CWnd* SetFocus();

  HWND m_hWnd;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The message through the message map (OnWndMsg), else to DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // TRUE with *pResult set when the message map has an entry for the message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // TRUE when the message map has an entry for the notification.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // The previous window procedure, or DefWindowProc.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Default processing of the message being handled.
  LRESULT Default();
  // After the window is gone and the object detached.
  virtual void PostNcDestroy();

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  void OnDestroy();

  WNDPROC m_pfnSuper;  // the procedure a subclassed window had

 private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  void OnNcDestroyed();

  AFX_MODULE_STATE* m_pModuleState;  // the state the window is attached in; null otherwise
};

// The window procedure of the default class and of every subclassed window.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

#endif  // PLATFORM_AFX_CWND_H_
