#include "platform/afx/cwnd.h"

#include <unordered_map>
#include <vector>

class CHandleMap {
 public:
  // The map owns its temporary wrappers but not their windows, so each handle is cleared before
  // the delete and the CWnd destructor leaves the window alone. Permanent entries belong to others
  // and are not deleted.
  ~CHandleMap() {
    for (auto& entry : m_temporary) {
      entry.second->m_hWnd = nullptr;
      delete entry.second;
    }
  }

  // Filled by Attach and emptied by Detach; the pointers are borrowed.
  std::unordered_map<HWND, CWnd*> m_permanent;
  // Wrappers made by FromHandle, owned here and dropped by AfxDeleteTempMap, by Attach for the
  // same handle, or once their window is gone.
  std::unordered_map<HWND, CWnd*> m_temporary;
};

AFX_MODULE_STATE::~AFX_MODULE_STATE() { delete m_pmapHWND; }

namespace {

// Every attached window of every module, for the window procedure: the object's own
// m_pModuleState then names the state to make current.
std::unordered_map<HWND, CWnd*>& AttachedWindows() {
  static auto* s_map = new std::unordered_map<HWND, CWnd*>;  // windows may outlive statics
  return *s_map;
}

CHandleMap* HandleMap(AFX_MODULE_STATE* pState) {
  if (pState->m_pmapHWND == nullptr) pState->m_pmapHWND = new CHandleMap;
  return pState->m_pmapHWND;
}

// The object whose default-class window is being created on this thread: it takes the window
// at the window's first message.
thread_local CWnd* t_pWndInit = nullptr;
// The message being handled on this thread, for CWnd::Default.
thread_local MSG t_lastSentMsg = {};

// The module is found from the address of AfxWndProc, so it is the one that contains this code,
// whichever module is calling. The reference count is left unchanged, so no FreeLibrary is due.
HINSTANCE FrameworkInstance() {
  HMODULE hModule = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&AfxWndProc), &hModule);
  return hModule;
}

// Registered once per process, global so that any module's instance handle finds it.
const char* DefaultClassName() {
  static const char* const s_pszName = [] {
    static const char kName[] = "AfxWnd";
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = FrameworkInstance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kName;
    RegisterClassA(&wc);  // ERROR_CLASS_ALREADY_EXISTS leaves the same class in place
    return kName;
  }();
  return s_pszName;
}

// Walks from the most derived map to its bases and returns the first match, so a derived entry
// hides a base one. An entry with a null pfnCall ends each table. Only WM_COMMAND compares the
// code and the inclusive ID range: with nID 100 and nLastID 105, ID 103 matches and 106 does not.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID) {
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e != nullptr && e->pfnCall != nullptr; ++e) {
      if (e->nMessage != nMessage) continue;
      if (nMessage == WM_COMMAND && (e->nCode != nCode || nID < e->nID || nID > e->nLastID))
        continue;
      return e;
    }
  }
  return nullptr;
}

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = nullptr;
  auto& attached = AttachedWindows();
  auto it = attached.find(hWnd);
  if (it != attached.end()) {
    pWnd = it->second;
  } else if (t_pWndInit != nullptr) {
    pWnd = t_pWndInit;
    // Cleared before anything else runs, so that a window created from within a handler cannot
    // claim the same object.
    t_pWndInit = nullptr;
    if (!pWnd->Attach(hWnd)) return DefWindowProcA(hWnd, nMsg, wParam, lParam);
  } else {
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
  }
  AFX_MAINTAIN_STATE2 state(pWnd->m_pModuleState);
  // Handlers can send further messages that re-enter this procedure. Saving and restoring the
  // outer message keeps Default correct after such a nested call returns.
  const MSG previous = t_lastSentMsg;
  t_lastSentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
  LRESULT lResult = pWnd->WindowProc(nMsg, wParam, lParam);
  t_lastSentMsg = previous;
  if (nMsg == WM_NCDESTROY) pWnd->OnNcDestroyed();  // may delete pWnd
  return lResult;
}

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_pModuleState(nullptr) {}

CWnd::~CWnd() {
  // A temporary wrapper has a handle but no module state, so destroying it never destroys the
  // window.
  if (m_hWnd != nullptr && m_pModuleState != nullptr) {
    // The window goes with its object. Its last messages reach CWnd's own handlers only.
    ::DestroyWindow(m_hWnd);
    // Normally WM_NCDESTROY has already detached the object. It is still attached if DestroyWindow
    // failed, as it does for a window of another thread, and the tables must not keep a pointer to
    // a dead object.
    if (m_hWnd != nullptr) Detach();
  }
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext*) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  HWND hWndParent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
  // CreateWindowExA reads this argument as a control ID for child windows and as a menu handle
  // otherwise, so nID is ignored without WS_CHILD.
  HMENU hMenu =
      (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, hWndParent, hMenu, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  const bool bDefaultClass = lpszClassName == nullptr;
  HINSTANCE hInstance = bDefaultClass ? FrameworkInstance() : AfxGetInstanceHandle();
  if (bDefaultClass) lpszClassName = DefaultClassName();
  CWnd* pPrevInit = t_pWndInit;
  // With the default class the object is attached at the first message and so sees WM_NCCREATE and
  // WM_CREATE. Windows of other classes are subclassed only after creation, and their objects miss
  // those messages.
  if (bDefaultClass) t_pWndInit = this;
  HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth,
                                nHeight, hWndParent, nIDorHMenu, hInstance, lpParam);
  // Also needed when creation fails before any message arrives: the pointer would otherwise stay
  // set and the next unrelated window could be attached to this object.
  t_pWndInit = pPrevInit;
  if (hWnd == nullptr) {
    // A failure after the first message has already detached the object through WM_NCDESTROY.
    return FALSE;
  }
  if (!bDefaultClass && !SubclassWindow(hWnd)) {
    ::DestroyWindow(hWnd);
    return FALSE;
  }
  // False when the object was not attached to the new window or lost it again during creation.
  return m_hWnd == hWnd;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// Attached objects of the current module state come first, then an existing wrapper, then a new
// one. A window attached in another module therefore yields a wrapper here, not that module's
// object. Don't store the result unless the window is known to be attached.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  CHandleMap* pMap = HandleMap(AfxGetModuleState());
  auto it = pMap->m_permanent.find(hWnd);
  if (it != pMap->m_permanent.end()) return it->second;
  if (!::IsWindow(hWnd)) return nullptr;
  auto tmp = pMap->m_temporary.find(hWnd);
  if (tmp != pMap->m_temporary.end()) return tmp->second;
  // Wrappers of windows that are gone are dropped here, so the map holds live windows only.
  for (auto t = pMap->m_temporary.begin(); t != pMap->m_temporary.end();) {
    if (::IsWindow(t->first)) {
      ++t;
      continue;
    }
    t->second->m_hWnd = nullptr;
    delete t->second;
    t = pMap->m_temporary.erase(t);
  }
  // m_pModuleState stays null, which marks the object as a wrapper that does not own its window.
  CWnd* pWnd = new CWnd;
  pWnd->m_hWnd = hWnd;
  pMap->m_temporary[hWnd] = pWnd;
  return pWnd;
}

// Never creates a wrapper or a map; null means that no object of the current module state is
// attached.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  CHandleMap* pMap = AfxGetModuleState()->m_pmapHWND;
  if (hWnd == nullptr || pMap == nullptr) return nullptr;
  auto it = pMap->m_permanent.find(hWnd);
  return it == pMap->m_permanent.end() ? nullptr : it->second;
}

// Links one object to one window: it fails if the object already has a window or if any module has
// attached an object to this handle. The current module state is recorded and becomes the state
// for the window's messages.
BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr || m_hWnd != nullptr) return FALSE;
  if (AttachedWindows().count(hWndNew) != 0) return FALSE;
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  CHandleMap* pMap = HandleMap(pState);
  // An existing wrapper is deleted so that FromHandle returns this object from now on; pointers to
  // that wrapper become invalid.
  auto tmp = pMap->m_temporary.find(hWndNew);
  if (tmp != pMap->m_temporary.end()) {
    tmp->second->m_hWnd = nullptr;
    delete tmp->second;
    pMap->m_temporary.erase(tmp);
  }
  m_hWnd = hWndNew;
  m_pModuleState = pState;
  pMap->m_permanent[hWndNew] = this;
  AttachedWindows()[hWndNew] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd == nullptr) return nullptr;
  if (m_pfnSuper != nullptr) {
    // The old procedure is put back only while AfxWndProc is still the installed one; otherwise
    // this would cut out a procedure installed later.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == AfxWndProc) {
      SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
  }
  if (m_pModuleState != nullptr) {
    // Uses the state recorded by Attach, since another module's state may be current now.
    if (m_pModuleState->m_pmapHWND != nullptr) m_pModuleState->m_pmapHWND->m_permanent.erase(hWnd);
    AttachedWindows().erase(hWnd);
  }
  m_hWnd = nullptr;
  m_pModuleState = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Attaching comes first, so AfxWndProc can find the object from the first message it receives.
  if (!Attach(hWnd)) return FALSE;
  WNDPROC pfnOld = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  // If AfxWndProc was already installed, keeping it as the super procedure would make
  // DefWindowProc call back into it without end.
  m_pfnSuper = pfnOld == AfxWndProc ? nullptr : pfnOld;
  return TRUE;
}

// Detach runs first, so an override of PostNcDestroy may delete the object without its destructor
// touching the window again.
void CWnd::OnNcDestroyed() {
  Detach();
  PostNcDestroy();
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the target window's object, then outward through its parents, until one
// returns TRUE. hWndStop itself is still asked. Windows without an attached object in the current
// module state are skipped.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

// The root of the map chain: the null base function ends the walk in FindEntry.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY kNone[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP kMap = {nullptr, kNone};
  return &kMap;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult))
    lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  // The separate control colour messages share the single map key WM_CTLCOLOR; the handler still
  // receives the original message number.
  const UINT nKey =
      (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR : message;
  const AFX_MSGMAP_ENTRY* pEntry = FindEntry(GetMessageMap(), nKey, 0, 0);
  if (pEntry == nullptr) return FALSE;
  *pResult = pEntry->pfnCall(this, message, wParam, lParam);
  return TRUE;
}

// The high word of wParam is the notification code and the low word the ID: 0x03000067 gives code
// 0x0300 and ID 103. The handler's return value is dropped, and OnWndMsg reports 0.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const AFX_MSGMAP_ENTRY* pEntry =
      FindEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
  if (pEntry == nullptr) return FALSE;
  pEntry->pfnCall(this, WM_COMMAND, wParam, lParam);
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message being handled with its original parameters, so changes a handler made to its
// own arguments have no effect. Meaningful only inside a handler.
LRESULT CWnd::Default() {
  return DefWindowProc(t_lastSentMsg.message, t_lastSentMsg.wParam, t_lastSentMsg.lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnDestroy() { Default(); }

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

void CWnd::GetWindowText(CString& rString) const {
  const int nLength = ::GetWindowTextLengthA(m_hWnd);
  if (nLength <= 0) {
    rString.Empty();
    return;
  }
  // The length may overstate (it may count a double-byte conversion twice): take what comes.
  char* pBuf = rString.GetBuffer(nLength);
  // The size passed includes the terminator, for which GetBuffer leaves room. If the reported
  // length is 6 but 4 bytes arrive, the string ends up 4 long; a failed read gives an empty
  // string.
  const int nGot = ::GetWindowTextA(m_hWnd, pBuf, nLength + 1);
  rString.ReleaseBuffer(nGot > 0 ? nGot : 0);
}

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
