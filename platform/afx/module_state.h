// Module state: which module's resources and window objects the framework uses.
//
// Each module that loads resources or owns windows keeps one AFX_MODULE_STATE. The current state
// is per thread; when a thread has set none, it is the process-wide application state. An
// exported entry point makes its module's state current with AFX_MANAGE_STATE, which restores
// the caller's state on every way out of the scope, exceptions included.
#ifndef PLATFORM_AFX_MODULE_STATE_H_
#define PLATFORM_AFX_MODULE_STATE_H_

#include <stddef.h>

#include <windows.h>

// Resource tables of native builds, generated at build time (win32 uses real resources).
struct AFX_STRING_RESOURCE {
  UINT nID;
  const char* pszText;  // CP950 bytes
  int nLength;
};

struct AFX_BINARY_RESOURCE {
  UINT nID;
  const unsigned char* pData;
  size_t nSize;
};

struct AFX_RESOURCE_TABLE {
  const AFX_STRING_RESOURCE* pStrings;
  int nStrings;
  const AFX_BINARY_RESOURCE* pBitmaps;
  int nBitmaps;
};

class CHandleMap;

class AFX_MODULE_STATE {
 public:
  AFX_MODULE_STATE() = default;
  ~AFX_MODULE_STATE();  // deletes the temporary window wrappers (platform/afx/cwnd.cpp)
  AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
  AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

  HINSTANCE m_hCurrentInstanceHandle = nullptr;      // the module itself
  HINSTANCE m_hCurrentResourceHandle = nullptr;      // where its resources are loaded from (win32)
  const AFX_RESOURCE_TABLE* m_pResources = nullptr;  // native builds
  // The module's window objects by handle (permanent) and its wrappers of other windows
  // (temporary); made on first use. See platform/afx/cwnd.h.
  CHandleMap* m_pmapHWND = nullptr;
};

// The process-wide state of the application (the executable). Never null.
AFX_MODULE_STATE* AfxGetAppModuleState();
// The calling thread's current state; the application state when none was set. Never null.
AFX_MODULE_STATE* AfxGetModuleState();
// Makes pState current on the calling thread (null: back to the application state) and returns
// the state that was current before.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pState);
// The state of the module that contains the calling code. Each module that keeps a state of its
// own defines it (the framework's static part does, in each module it is linked into).
AFX_MODULE_STATE* AfxGetStaticModuleState();
// The resource module and the module itself of the current state; null where it set none.
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();

// Makes a state current for its scope and gives the one before back when the scope ends.
class AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState)
      : m_pPrevState(AfxSetModuleState(pModuleState)) {}
  ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevState); }
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

 private:
  AFX_MODULE_STATE* m_pPrevState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

#endif  // PLATFORM_AFX_MODULE_STATE_H_
