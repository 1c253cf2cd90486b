// The plug-in module's own framework state. Every export and every operation that loads a
// resource, creates or finds a window or shows a message box makes it current first:
//
//   AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
//
// Only the host's user-interface thread calls into the module, so first-use initialisation
// needs no lock.
#ifndef SRC_MODULE_MODULE_STATE_H_
#define SRC_MODULE_MODULE_STATE_H_

#include "platform/afx/afx.h"

// AfxGetStaticModuleState(), declared by the framework, is defined in module_state.cpp for the
// framework stand-in: the state of the module that contains this code (the plug-in DLL, or the
// test executable that links the plug-in's code). Never null; lives until the module unloads.

#endif  // SRC_MODULE_MODULE_STATE_H_
