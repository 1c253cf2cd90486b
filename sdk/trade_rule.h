// The rule object's two interfaces: ITradeRule, which the host holds, and IkaTradeRuleDlg, the
// settings panel's side of the same object. Both are implemented by the plug-in.
//
// Operations are in slot order. There is no virtual destructor: the host ends a rule object only
// through ITradeRule::Release. Every call comes on the host's user-interface thread.
#ifndef OCO_SDK_TRADE_RULE_H_
#define OCO_SDK_TRADE_RULE_H_

#include <windows.h>

#include "platform/afx/afx.h"

class CWnd;
class COrderSettings;
class IRuleHost;
class ITradeTask;

class ITradeRule {
 public:
  virtual CString GetGUID() = 0;    // 1: the rule type's identity
  virtual HWND GetPanelHwnd() = 0;  // 2: null when there is no panel window
  virtual CWnd* GetPanelWnd() = 0;  // 3
  // 4: a task from the panel's current settings. 1 with *ppTask set, or 0 leaving it untouched.
  virtual int MakeTask(COrderSettings* pSettings, ITradeTask** ppTask) = 0;
  // 5: a task rebuilt from a stored parameter string; *pbSending is 1 when the task starts out
  // sending. An empty strParam behaves like MakeTask.
  virtual int MakeTaskFromParam(const CString& strParam, COrderSettings* pSettings,
                                ITradeTask** ppTask, int* pbSending) = 0;
  virtual int LoadParam(const CString& strParam) = 0;  // 6: loads the string into the panel
  // 7: 1 with *pOut = strParam without its progress field, or 0 leaving *pOut unchanged.
  virtual int StripProgress(const CString& strParam, CString* pOut) = 0;
  virtual void Release() = 0;     // 8: destroys the rule object; tasks it made live on
  virtual CString GetName() = 0;  // 9
  virtual void SetTradeSymbol(int nReserved, const CString& strFirst,
                              const CString& strSecond) = 0;  // 10
  virtual void SetReserved(int nReserved) = 0;                // 11
  virtual int SetDPI(int nDPI) = 0;                           // 12

 protected:
  ~ITradeRule() {}
};

class IkaTradeRuleDlg {
 public:
  virtual CString GetVersion() = 0;  // 1
  virtual int GetFlag() = 0;         // 2
  // 3: attaches the host; the result is the host service pointer as an integer (0 without one).
  // INT_PTR is int on the 32-bit host and keeps the whole pointer in 64-bit builds.
  virtual INT_PTR Init(HWND hOwner, IRuleHost* pHost) = 0;
  virtual CString QueryText(int nReserved1, int nReserved2, CString strReserved) = 0;  // 4
  virtual int SetParam(CString strParam) = 0;  // 5: loads a parameter string into the controls
  virtual int CreateControls() = 0;            // 6
  virtual int LayoutControls() = 0;            // 7
  virtual int DestroyControls() = 0;           // 8
  virtual int ApplyFont() = 0;                 // 9

 protected:
  ~IkaTradeRuleDlg() {}
};

#endif  // OCO_SDK_TRADE_RULE_H_
