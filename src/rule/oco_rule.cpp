/*
 * Answers the host's calls on the rule object, from Init, which stores the borrowed host pointers,
 * to Release, which ends the object. Both task makers end in MakeTaskCenter, and parameter loading
 * ends in SetParam. WriteLog reaches the host's log through the service that Init stored, so until
 * then it writes nothing.
 */
#include "src/rule/oco_rule.h"

#include "src/module/module_state.h"
#include "src/support/text.h"

CkaTradeRule_Tarsel_OCO::CkaTradeRule_Tarsel_OCO()
    : m_hOwner(nullptr),
      m_pOrderHost(nullptr),
      m_pHostService(nullptr),
      m_pHost(nullptr),
      m_pCheckBoxes(nullptr),
      m_pSearchButton(nullptr),
      m_pLabels(nullptr),
      m_pEdits(nullptr),
      m_nDPI(96),
      m_hSearchBitmap(nullptr) {}

CkaTradeRule_Tarsel_OCO::~CkaTradeRule_Tarsel_OCO() = default;

CString CkaTradeRule_Tarsel_OCO::GetGUID() { return "0A48633E-9755-42D7-A345-3AF14B8811F0"; }

HWND CkaTradeRule_Tarsel_OCO::GetPanelHwnd() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return m_hWnd;
}

CWnd* CkaTradeRule_Tarsel_OCO::GetPanelWnd() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Never null, even while GetPanelHwnd gives null because no window exists.
  return this;
}

int CkaTradeRule_Tarsel_OCO::MakeTask(COrderSettings* pSettings, ITradeTask** ppTask) {
  // The host is not told here whether the new task is already sending.
  int bSending = 0;
  return MakeTaskCenter(CString(), pSettings, ppTask, &bSending);
}

int CkaTradeRule_Tarsel_OCO::MakeTaskFromParam(const CString& strParam, COrderSettings* pSettings,
                                               ITradeTask** ppTask, int* pbSending) {
  // A host that gave somewhere to answer reads 0 there whenever no task is made.
  if (pbSending != nullptr) *pbSending = 0;
  if (ppTask == nullptr || pbSending == nullptr) return 0;
  // An empty strParam passes through, so the task then comes from the panel, as in MakeTask.
  return MakeTaskCenter(strParam, pSettings, ppTask, pbSending);
}

int CkaTradeRule_Tarsel_OCO::LoadParam(const CString& strParam) {
  SetParam(strParam);
  // 1 even when SetParam gave 0; a caller that needs the outcome must call SetParam itself.
  return 1;
}

int CkaTradeRule_Tarsel_OCO::StripProgress(const CString& strParam, CString* pOut) {
  // Without the :: the name would find this member, which would call itself without end.
  return ::StripProgress(strParam, pOut);
}

void CkaTradeRule_Tarsel_OCO::Release() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  FreeControls();
  if (m_hWnd != nullptr) DestroyWindow();
  // Must stay last: no member may be touched after it.
  delete this;
}

CString CkaTradeRule_Tarsel_OCO::GetName() {
  // In another module's state LoadText would find no such string and give "".
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return LoadText(IDS_RULE_NAME);
}

void CkaTradeRule_Tarsel_OCO::SetReserved(int) {}

CString CkaTradeRule_Tarsel_OCO::GetVersion() { return "1.00"; }

int CkaTradeRule_Tarsel_OCO::GetFlag() { return 1; }

INT_PTR CkaTradeRule_Tarsel_OCO::Init(HWND hOwner, IRuleHost* pHost) {
  // Message boxes stay owned by the host's window even when it gave no host object.
  m_hOwner = hOwner;
  if (pHost == nullptr) return 0;
  m_pOrderHost = pHost->GetOrderHost();
  m_pHostService = pHost->GetHostService();
  m_pHost = pHost;
  // Also 0 when the host has no service, though the host pointers are stored by then.
  return reinterpret_cast<INT_PTR>(m_pHostService);
}

CString CkaTradeRule_Tarsel_OCO::QueryText(int, int, CString) { return CString(); }

void CkaTradeRule_Tarsel_OCO::WriteLog(const CString& strLine) {
  if (m_pHostService == nullptr) return;
  IHostLog* pLog = m_pHostService->GetLog();
  if (pLog == nullptr) return;
  // "x" is logged as "CkaTradeRule_Tarsel_OCO::x".
  CString strText = "CkaTradeRule_Tarsel_OCO::" + strLine;
  pLog->Write(1, &strText);
}
