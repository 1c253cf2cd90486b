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
  // 1: the rule type's identity, the same text for every rule object.
  virtual CString GetGUID() = 0;
  virtual HWND GetPanelHwnd() = 0;  // 2: null when there is no panel window
  // 3: the panel as the framework's window object; valid while the rule object lives.
  virtual CWnd* GetPanelWnd() = 0;
  // 4: a task from the panel's current settings. 1 with *ppTask set, or 0 leaving it untouched.
  // The host is not told whether the task starts out sending.
  virtual int MakeTask(COrderSettings* pSettings, ITradeTask** ppTask) = 0;
  // 5: a task rebuilt from a stored parameter string; *pbSending is 1 when the task starts out
  // sending, 0 whenever no task is made. The result is 0 for a null ppTask or pbSending. An
  // empty strParam behaves like MakeTask.
  virtual int MakeTaskFromParam(const CString& strParam, COrderSettings* pSettings,
                                ITradeTask** ppTask, int* pbSending) = 0;
  // 6: loads the string into the panel as SetParam does; 1 whatever SetParam made of it.
  virtual int LoadParam(const CString& strParam) = 0;
  // 7: 1 with *pOut = strParam without its progress field, or 0 leaving *pOut unchanged.
  virtual int StripProgress(const CString& strParam, CString* pOut) = 0;
  virtual void Release() = 0;     // 8: destroys the rule object; tasks it made live on
  virtual CString GetName() = 0;  // 9: the rule's name, for the user
  // 10: the ordered symbol, in the host's two parts; a panel whose trigger is the ordered symbol
  // triggers on this one from now on. nReserved is not read.
  virtual void SetTradeSymbol(int nReserved, const CString& strFirst, const CString& strSecond) = 0;
  virtual void SetReserved(int nReserved) = 0;  // 11: not used
  // 12: the panel laid out and its font made again for nDPI; 1.
  virtual int SetDPI(int nDPI) = 0;

 protected:
  ~ITradeRule() {}
};

class IkaTradeRuleDlg {
 public:
  virtual CString GetVersion() = 0;  // 1: the plug-in's version text
  virtual int GetFlag() = 0;         // 2: this plug-in answers 1
  // 3: attaches the host; the result is the host service pointer as an integer (0 without one).
  // A null pHost attaches nothing; hOwner still owns the rule's message boxes.
  // INT_PTR is int on the 32-bit host and keeps the whole pointer in 64-bit builds.
  virtual INT_PTR Init(HWND hOwner, IRuleHost* pHost) = 0;
  // 4: this plug-in answers "".
  virtual CString QueryText(int nReserved1, int nReserved2, CString strReserved) = 0;
  // 5: loads a parameter string into the controls: 1 when loaded; 0 for an empty string or a
  // panel without its controls.
  virtual int SetParam(CString strParam) = 0;
  // 6: makes the panel's controls anew: 1 when all exist; 0 after a failure, no control left.
  virtual int CreateControls() = 0;
  virtual int LayoutControls() = 0;   // 7: the controls moved to their places for the DPI; 1
  virtual int DestroyControls() = 0;  // 8: the controls' windows destroyed; 1
  virtual int ApplyFont() = 0;        // 9: the panel's font set on every control; 1

 protected:
  ~IkaTradeRuleDlg() {}
};

#endif  // OCO_SDK_TRADE_RULE_H_
