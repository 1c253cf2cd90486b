// CkaTradeRule_Tarsel_OCO: the one object the host gets from GetTradeRule. It is the rule (its
// identity, name and version; parameter strings; tasks) and, as a hidden child window of the
// host's order window, the rule's settings panel with its thirteen controls.
//
// The host holds it through ITradeRule and IkaTradeRuleDlg and ends it only with
// ITradeRule::Release. The rule owns its controls, their font and the search button's bitmap;
// the host objects handed to Init are borrowed. Operations that load the module's resources,
// create, find or destroy windows, or show a message box make the module's framework state
// current for that work. A rule whose panel window or controls could not be made is still a
// rule: every operation that needs a control checks that it exists and otherwise does nothing
// (CheckParam fails without a message, BuildParam gives "").
//
// Threads: the host's user-interface thread only, one call at a time.
#ifndef SRC_RULE_OCO_RULE_H_
#define SRC_RULE_OCO_RULE_H_

#include <windows.h>

#include "platform/afx/afx.h"
#include "sdk/host_services.h"
#include "sdk/trade_rule.h"
#include "src/rule/oco_ids.h"
#include "src/rule/param_reader.h"

class CkaTradeRule_Tarsel_OCOCheckPrice;

class CkaTradeRule_Tarsel_OCO : public CWnd, public IkaTradeRuleDlg, public ITradeRule {
 public:
  CkaTradeRule_Tarsel_OCO();
  // Frees the members (the font among them) and then the window; Release frees the controls first.
  ~CkaTradeRule_Tarsel_OCO() override;

  // ITradeRule.
  CString GetGUID() override;
  HWND GetPanelHwnd() override;
  CWnd* GetPanelWnd() override;
  int MakeTask(COrderSettings* pSettings, ITradeTask** ppTask) override;
  int MakeTaskFromParam(const CString& strParam, COrderSettings* pSettings, ITradeTask** ppTask,
                        int* pbSending) override;
  int LoadParam(const CString& strParam) override;
  int StripProgress(const CString& strParam, CString* pOut) override;
  void Release() override;
  CString GetName() override;
  void SetTradeSymbol(int nReserved, const CString& strFirst, const CString& strSecond) override;
  void SetReserved(int nReserved) override;
  // Stores the DPI and re-lays out and re-fonts the panel; the old font is deleted only once the
  // controls hold the new one. Returns 1.
  int SetDPI(int nDPI) override;

  // IkaTradeRuleDlg.
  CString GetVersion() override;
  int GetFlag() override;
  // A null host stores nothing and gives 0.
  INT_PTR Init(HWND hOwner, IRuleHost* pHost) override;
  CString QueryText(int nReserved1, int nReserved2, CString strReserved) override;
  // Loads a parameter string into the controls: 1 when loaded; 0 for an empty string (logged)
  // or a panel without its controls.
  int SetParam(CString strParam) override;
  // Makes the thirteen controls anew (destroying earlier ones first): 1 when all exist, 0 after
  // a failure, which leaves no control window.
  int CreateControls() override;
  int LayoutControls() override;
  int DestroyControls() override;
  int ApplyFont() override;

  // The parameter string of the panel's contents, or "" when CheckParam fails. Throws
  // CHResultException(E_INVALIDARG) when tCreated has no local time.
  CString BuildParam(__time64_t tCreated, CString strGUID, int nProductType);
  // TRUE when the panel's contents may become a condition; otherwise one message box, one log
  // line, the focus on the offending edit, and FALSE.
  BOOL CheckParam(int nProductType);
  // Makes one task (src/task/make_task.cpp): from the panel's current settings when strParam is
  // empty, else from that stored parameter string, which alone decides the condition (the panel
  // is neither read nor changed). 1 with *ppTask and *pbSending (1 when the task starts out
  // sending) written; 0 writing neither, every handle obtained released and the task destroyed.
  // An error of the task's set-up (CHResultException) reaches the caller after the same clean-up.
  int MakeTaskCenter(CString strParam, COrderSettings* pSettings, ITradeTask** ppTask,
                     int* pbSending);
  // Turns the trigger edit's text into m_strTriggerSymbol, through the host's symbol search.
  // FALSE without the edit, or without a host service (the text is stored all the same).
  BOOL ResolveTriggerSymbol(BOOL bTyped);
  // A click of the search button (a search when the trigger is a symbol of its own) or of the
  // own-symbol check box (the trigger edit enabled and emptied, or showing the ordered symbol).
  // Other ids, or a panel without its controls: nothing.
  void OnControlClicked(UINT nID);
  // The panel's keys before their window sees them: TRUE when the key is handled here (Tab to the
  // next enabled control, Return in the trigger edit's search, a key a price edit refuses; every
  // key once the trigger edit is gone), FALSE to let it through. Only WM_KEYDOWN is looked at.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  HWND m_hOwner;
  IOrderHost* m_pOrderHost;
  IHostService* m_pHostService;
  IRuleHost* m_pHost;
  CFont m_font;
  CString m_strTriggerSymbol;
  CString m_strTradeSymbol;
  CUIntArray m_arrCtrlID;
  CButton* m_pCheckBoxes;    // [0] kOwnSymbolCheckID, [1] kSendAtOnceCheckID
  CButton* m_pSearchButton;  // kSearchButtonID
  CStatic* m_pLabels;        // [k] kFirstLabelID + k
  CEdit* m_pEdits;           // [0] kTriggerEditID, [1] kPrice1EditID, [2] kPrice2EditID
  CParamReader m_paramReader;
  int m_nDPI;
  HBITMAP m_hSearchBitmap;  // shown by the search button; deleted once the button is gone

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnPaint();
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // The control object of an id, or null when the objects were never made.
  CWnd* ControlOf(UINT nID) const;
  // The control when its object and window exist, else null.
  CButton* LiveCheckBox(UINT nID) const;
  CEdit* LiveEdit(UINT nID) const;
  // Deletes the control objects (and so their windows), then the search button's bitmap.
  void FreeControls();
  // PreTranslateMessage's Tab: TRUE when the focus moved from hFocus to the next enabled control
  // that is not a label, in creation order; FALSE, nothing changed, when there is none.
  BOOL FocusNextControl(HWND hFocus);
  // PreTranslateMessage's filter of the price edits: TRUE when key vk, typed into the price edit
  // hFocus, is not for it (a tenth character, a second sign or point, a non-number key). FALSE
  // for any other window.
  BOOL SwallowsPriceKey(HWND hFocus, WPARAM vk);
  // m_font becomes the panel font at nHeight; the font it held before is returned, not deleted.
  HFONT MakeFont(int nHeight);
  double Scale() const;
  // Writes "CkaTradeRule_Tarsel_OCO::" + strLine at level 1; nothing without a service or log.
  void WriteLog(const CString& strLine);

  // The steps of MakeTaskCenter (src/task/make_task.cpp), each 1 to go on or 0 to give up.
  struct TaskCreation;
  // Always 0, after string nID was shown in the error box, pFocus focused and pszLog + the text
  // logged.
  int RefuseTask(UINT nID, CWnd* pFocus, const char* pszLog);
  // Gets and subscribes the handles of the ordered symbol (and an option spread's second leg)
  // into pTask; 0 when the host refuses one, every handle got so far released or held by pTask.
  int HoldOrderedSymbols(const TaskCreation& c, const COrderSettings& settings,
                         CkaTradeRule_Tarsel_OCOCheckPrice* pTask);
  // Gets and subscribes the trigger symbol's handle into pTask; a problem refuses the condition
  // (0) unless it holds orders, when c keeps the problem for later.
  int HoldTrigger(TaskCreation& c, CkaTradeRule_Tarsel_OCOCheckPrice* pTask);
  // A stored condition's prices: 0 after a log line when they may not be watched, unless it
  // holds orders, when c keeps the problem for later.
  int CheckStoredPrices(TaskCreation& c);
  // For a task set up despite c's held problem: 1 with the problems logged when the task sends
  // its held orders, else 0 with the condition refused.
  int SendHeldDespiteProblems(const TaskCreation& c, CkaTradeRule_Tarsel_OCOCheckPrice* pTask);
};

#endif  // SRC_RULE_OCO_RULE_H_
