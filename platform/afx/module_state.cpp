/*
 * Keeps each thread's current module state in a thread-local pointer, where null stands for the
 * application state.
 */
#include "platform/afx/module_state.h"

namespace {

thread_local AFX_MODULE_STATE* t_pCurrentState = nullptr;

}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
  return t_pCurrentState != nullptr ? t_pCurrentState : AfxGetAppModuleState();
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pState) {
  // Already resolved, so never null: restoring it may store the application state explicitly, with
  // the same effect.
  AFX_MODULE_STATE* pPrev = AfxGetModuleState();
  t_pCurrentState = pState;
  return pPrev;
}

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
