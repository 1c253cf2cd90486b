// CMyApp: the module's application object, one static instance made when the module loads.
// It adds nothing to the framework's CWinApp; ReceiveMsg uses its pre-translation.
#ifndef SRC_MODULE_MY_APP_H_
#define SRC_MODULE_MY_APP_H_

#include "platform/afx/afx.h"

class CMyApp : public CWinApp {};

extern CMyApp theApp;

#endif  // SRC_MODULE_MY_APP_H_
