// The framework stand-in, all of it.
#ifndef PLATFORM_AFX_AFX_H_
#define PLATFORM_AFX_AFX_H_

#include "platform/afx/clock.h"
#include "platform/afx/collections.h"
#include "platform/afx/controls.h"
#include "platform/afx/cstring.h"
#include "platform/afx/cwnd.h"
#include "platform/afx/dc.h"
#include "platform/afx/exception.h"
#include "platform/afx/font.h"
#include "platform/afx/module_state.h"
#include "platform/afx/winapp.h"

#endif  // PLATFORM_AFX_AFX_H_
