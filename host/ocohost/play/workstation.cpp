/*
 * Drives a trading plug-in from outside: its module is loaded, its panel is filled with posted
 * input, and the tasks it makes are handed to the caller. Open runs in stages, module and exports,
 * frame, rule, panel, and a failed stage goes back through Close, which tests each handle and so
 * copes with a half-made state. Input and rule calls are followed by Pump, so the plug-in has
 * handled its messages before the next step reads or changes anything. The module must outlast the
 * rule and its tasks, whose code lives in it.
 */
#include "host/ocohost/play/workstation.h"

#include <ctype.h>

#include <filesystem>

#include "host/hostlib/quote_proxy.h"
#include "host/hostlib/registry.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/os/paths.h"
#include "src/rule/oco_ids.h"

#ifndef OCO_PLUGIN_FILE
#define OCO_PLUGIN_FILE "kaTradeRule_Tarsel_OCO"
#endif
#ifndef OCO_PLUGIN_PATH
#define OCO_PLUGIN_PATH OCO_PLUGIN_FILE
#endif

namespace ocohost {

namespace {

const char kFrameClass[] = "OcoHostOrderWindow";
// The bound holds for one call of Pump; a Click or a Key makes two.
const int kMaxMessagesPerPump = 10000;

// The virtual key that types c on a US keyboard without Shift; 0 for none.
unsigned KeyFor(char c) {
  // Digits and capital letters are their own virtual keys, so 'a' (0x61) must become 0x41: 0x61
  // itself is the numeric pad's 1. Likewise '.' and '-' need their named keys, as their character
  // codes are those of Delete and Insert.
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c);
  if (isalpha(static_cast<unsigned char>(c))) return static_cast<unsigned>(toupper(c));
  if (c == '.') return VK_OEM_PERIOD;
  if (c == '-') return VK_OEM_MINUS;
  if (c == ' ') return VK_SPACE;
  return 0;
}

std::string Utf8(const CString& str) {
  return Cp950ToUtf8(std::string(str.GetString(), str.GetLength()));
}

}  // namespace

std::string DefaultModulePath() {
  namespace fs = std::filesystem;
  const fs::path exe = FsPath(ExecutableDir());
  const fs::path candidates[] = {exe / ModuleDirFromExecutable() / OCO_PLUGIN_FILE,
                                 exe / OCO_PLUGIN_FILE};
  for (const fs::path& path : candidates) {
    // With an error code exists does not throw, so a folder that cannot be read counts as absent
    // and the next candidate is tried.
    std::error_code error;
    if (fs::exists(path, error)) return Utf8Path(path.lexically_normal());
  }
  // Returned without a look at the disk; a wrong path shows only when Open loads it.
  return OCO_PLUGIN_PATH;
}

void FillRegistry(const Session& session) {
  hostkit::Registry& registry = hostkit::Registry::Instance();
  // Emptied first, so that nothing of an earlier session stays known.
  registry.Clear();
  for (const hostkit::KitExchange& exchange : session.exchanges) registry.AddExchange(exchange);
  for (const hostkit::KitLadder& ladder : session.ladders) registry.AddLadder(ladder);
  for (const SessionSymbol& symbol : session.symbols) registry.AddSymbol(symbol.kit);
  hostkit::QuoteProxy::Instance().Reset();
}

namespace {

// The session's lots by symbol, one table for every condition of a session (each has a unit
// service of its own): the last one made is taken again while it holds exactly these lots.
std::shared_ptr<const hostkit::KitUnitService::LotTable> LotsOf(const Session& session) {
  using LotTable = hostkit::KitUnitService::LotTable;
  // Weak, so the table goes when its last owner does; lock then gives null and a new one is made.
  static std::weak_ptr<const LotTable> s_last;
  std::shared_ptr<const LotTable> pLast = s_last.lock();
  // Equal sizes rule out extra entries in the table, and the loop then finds a missing symbol or a
  // changed lot. A session that repeats an ID has more symbols than table entries, so it gets a
  // new table each time.
  bool bSame = pLast && pLast->size() == session.symbols.size();
  for (size_t i = 0; bSame && i < session.symbols.size(); ++i) {
    const hostkit::KitSymbol& kit = session.symbols[i].kit;
    const auto it = pLast->find(kit.strID);
    bSame = it != pLast->end() && it->second == static_cast<int>(kit.nLotSize);
  }
  if (bSame) return pLast;
  // A new table, not a change to the old one, which other unit services may still be reading.
  auto pLots = std::make_shared<LotTable>();
  for (const SessionSymbol& symbol : session.symbols) {
    (*pLots)[symbol.kit.strID] = static_cast<int>(symbol.kit.nLotSize);
  }
  s_last = pLots;
  return pLots;
}

}  // namespace

Workstation::Workstation(const Session& session, hostkit::KitRuleHost& host, Timeline& timeline)
    : m_session(session), m_host(host), m_timeline(timeline), m_settings(session.order) {
  // The plug-in makes its lots from the unit service's answer: the session's lot, so that its
  // orders, the load warnings and the P&L count the same lots.
  m_host.Units().SetSymbolLots(LotsOf(session));
}

Workstation::~Workstation() { Close(); }

bool Workstation::Open(const std::string& strModulePath, std::string* pError) {
  m_hModule = OpenModule(strModulePath, pError);
  if (m_hModule == nullptr) return false;
  m_pfnGetTradeRule = reinterpret_cast<PFN_GetTradeRule>(ModuleFunction(m_hModule, "GetTradeRule"));
  m_pfnReceiveMsg = reinterpret_cast<PFN_ReceiveMsg>(ModuleFunction(m_hModule, "ReceiveMsg"));
  if (m_pfnGetTradeRule == nullptr || m_pfnReceiveMsg == nullptr) {
    *pError = strModulePath + " does not export GetTradeRule and ReceiveMsg";
    Close();
    return false;
  }
  // Watched before the rule is opened: a box shown by GetTradeRule or while the panel fills would
  // otherwise wait for a user and hold up this thread.
  WatchMessageBoxes();
  if (!MakeFrame()) {
    *pError = "cannot create the order window (is there a display?)";
    Close();
    return false;
  }
  if (!OpenRule()) {
    *pError = strModulePath + " does not give a trade rule (GetTradeRule returned null)";
    Close();
    return false;
  }
  Event loaded{EventKind::PLUGIN};
  loaded.t = AfxGetCurrentTime64();
  loaded.strText = "rule " + Utf8(m_pRule->GetName()) + " " + Utf8(m_pRule->GetGUID()) + " from " +
                   strModulePath;
  m_timeline.Add(std::move(loaded));
  // The boxes raised while opening and filling are reported before the panel's final state.
  FillPanel();
  Messages();
  DescribePanel();
  return true;
}

void Workstation::Close() {
  // The rule goes first: its Release and the pumping after it run plug-in code, and its panel is
  // inside the frame.
  ReleaseRule();
  if (m_hFrame != nullptr) {
    DestroyWindow(m_hFrame);
    m_hFrame = nullptr;
    // Windows refuses to unregister a class that still has a window, hence after DestroyWindow.
    UnregisterClassA(kFrameClass, GetModuleHandleA(nullptr));
  }
  if (m_hModule != nullptr) {
    StopWatchingMessageBoxes();
    TakeMessageBoxTexts();
    CloseModule(m_hModule);
    m_hModule = nullptr;
  }
  m_pfnGetTradeRule = nullptr;
  m_pfnReceiveMsg = nullptr;
}

bool Workstation::MakeFrame() {
  HINSTANCE hInstance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = hInstance;
  wc.lpszClassName = kFrameClass;
  // The result is not tested: after Park the class is still registered, this call fails, and the
  // window is made from the class already there.
  RegisterClassA(&wc);
  // The order window stays hidden: input reaches the panel all the same, and showing a window
  // on a display without a window manager costs seconds under Wine.
  m_hFrame = CreateWindowExA(0, kFrameClass, "ocohost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                             460, 280, nullptr, nullptr, hInstance, nullptr);
  return m_hFrame != nullptr;
}

bool Workstation::OpenRule() {
  // Park destroys the frame but keeps the module, so RemakeTask gets its new frame here.
  if (m_hFrame == nullptr && !MakeFrame()) return false;
  m_pRule = m_pfnGetTradeRule(m_hFrame, &m_host, nullptr, m_hFrame);
  if (m_pRule == nullptr) return false;
  if (HWND hPanel = m_pRule->GetPanelHwnd()) {
    SetWindowPos(hPanel, nullptr, 10, 10, 420, 220, SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  m_pRule->SetDPI(m_session.panel.nDPI);
  m_pRule->SetTradeSymbol(0, hostkit::ToCString(m_session.panel.strTradeFirst),
                          hostkit::ToCString(m_session.panel.strTradeSecond));
  Pump();
  return true;
}

void Workstation::ReleaseRule() {
  if (m_pRule == nullptr) return;
  m_pRule->Release();
  // Cleared before the pump, so that Rule and Panel give null to whatever runs from the queue.
  m_pRule = nullptr;
  Pump();
}

void Workstation::Park() {
  ReleaseRule();
  if (m_hFrame != nullptr) {
    DestroyWindow(m_hFrame);
    m_hFrame = nullptr;
  }
}

HWND Workstation::Panel() const { return m_pRule == nullptr ? nullptr : m_pRule->GetPanelHwnd(); }

std::string Workstation::ControlText(int nID) const {
  HWND hControl = GetDlgItem(Panel(), nID);
  if (hControl == nullptr) return std::string();
  const int n = GetWindowTextLengthA(hControl);
  // One byte more for the terminator, then cut to what was copied: for "45" n is 2, the buffer 3
  // and the result 2. The length asked for beforehand can exceed the text's.
  std::string str(n + 1, '\0');
  str.resize(GetWindowTextA(hControl, &str[0], n + 1));
  return str;
}

bool Workstation::IsChecked(int nID) const {
  HWND hControl = GetDlgItem(Panel(), nID);
  return hControl != nullptr && SendMessageA(hControl, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Workstation::FillPanel() {
  const SessionPanel& panel = m_session.panel;
  if (panel.bOwnTrigger) {
    // A click toggles the box, so it is made only when the state differs.
    if (!IsChecked(kOwnSymbolCheckID)) Click(kOwnSymbolCheckID);
    if (!panel.strTriggerTyped.empty()) {
      // The click moves the focus to the edit box, which is where Key sends its messages.
      Click(kTriggerEditID);
      Type(panel.strTriggerTyped);
      Key(VK_RETURN);
    } else {
      // The search text must name a symbol of the session, as the index found is used directly.
      const SessionSymbol& symbol = m_session.symbols[m_session.FindSymbol(panel.strTriggerSearch)];
      // Set before the click, whose pumping lets the plug-in run its search, and cleared after it
      // so that no later search gets this answer.
      m_host.Service().SetSearchAnswer(symbol.kit.strID,
                                       symbol.kit.strCode + " " + symbol.kit.strName);
      Click(kSearchButtonID);
      m_host.Service().ClearSearchAnswer();
    }
  }
  Click(kPrice1EditID);
  Type(panel.strPrice1);
  Click(kPrice2EditID);
  Type(panel.strPrice2);
  if (IsChecked(kSendAtOnceCheckID) != panel.bSendDirectly) Click(kSendAtOnceCheckID);
}

void Workstation::DescribePanel() {
  Event event{EventKind::PANEL};
  event.t = AfxGetCurrentTime64();
  // Read back from the controls, not from the session, so the event shows what the panel really
  // took.
  event.strText = "trigger \"" + Cp950ToUtf8(ControlText(kTriggerEditID)) + "\"" +
                  (IsChecked(kOwnSymbolCheckID) ? " (a symbol of its own)" : "") + ", Price 1 \"" +
                  ControlText(kPrice1EditID) + "\", Price 2 \"" + ControlText(kPrice2EditID) +
                  "\", " + (IsChecked(kSendAtOnceCheckID) ? "sends at once" : "asks first");
  m_timeline.Add(std::move(event));
}

void Workstation::Messages() {
  for (std::string& strText : TakeMessageBoxTexts()) {
    Event event{EventKind::MESSAGE};
    // The time of collection, not the moment the box was shown.
    event.t = AfxGetCurrentTime64();
    event.strText = std::move(strText);
    m_timeline.Add(std::move(event));
  }
}

ITradeTask* Workstation::MakeTask() {
  ITradeTask* pTask = nullptr;
  // Needs an open rule: after ReleaseRule or Park, only RemakeTask may be called.
  const int nMade = m_pRule->MakeTask(&m_settings, &pTask);
  Pump();
  return nMade != 0 ? pTask : nullptr;
}

ITradeTask* Workstation::RemakeTask(const CString& strStored, int* pbSending) {
  ReleaseRule();
  if (!OpenRule()) return nullptr;
  // FillPanel is not run here; the stored string sets the panel instead.
  m_pRule->LoadParam(strStored);
  Pump();
  ITradeTask* pTask = nullptr;
  const int nMade = m_pRule->MakeTaskFromParam(strStored, &m_settings, &pTask, pbSending);
  Pump();
  return nMade != 0 ? pTask : nullptr;
}

void Workstation::Pump() {
  MSG msg;
  // The null window takes messages for every window of this thread. TranslateMessage queues the
  // WM_CHAR of a key, and a later turn of this same loop delivers it.
  for (int n = 0; n < kMaxMessagesPerPump && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
    // The WM_QUIT is already off the queue, so it ends this call only.
    if (msg.message == WM_QUIT) break;
    // A message the plug-in takes is neither translated nor dispatched.
    if (m_pfnReceiveMsg != nullptr && m_pfnReceiveMsg(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void Workstation::Click(int nID) {
  HWND hControl = GetDlgItem(Panel(), nID);
  if (hControl == nullptr) return;
  RECT rect;
  GetClientRect(hControl, &rect);
  // The middle in client coordinates, x in the low word: a control of 80 by 24 gives (40, 12), or
  // 0x000C0028.
  const LPARAM lParam = MAKELPARAM((rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2);
  PostMessageA(hControl, WM_LBUTTONDOWN, 1 /* MK_LBUTTON */, lParam);
  Pump();
  PostMessageA(hControl, WM_LBUTTONUP, 0, lParam);
  Pump();
}

void Workstation::Key(unsigned nVirtualKey) {
  HWND hFocus = GetFocus();
  if (hFocus == nullptr) return;
  // Repeat count 1 in the low word, the scan code from bit 16: scan code 0x1C gives 0x001C0001.
  // The key up adds bits 30 and 31, was down and now released, for 0xC01C0001.
  const LPARAM lParam = static_cast<LPARAM>(1 | (KeyScanCode(nVirtualKey) << 16));
  PostMessageA(hFocus, WM_KEYDOWN, nVirtualKey, lParam);
  Pump();
  PostMessageA(hFocus, WM_KEYUP, nVirtualKey, static_cast<LPARAM>(lParam | 0xC0000000u));
  Pump();
}

void Workstation::Type(const std::string& strText) {
  for (char c : strText) {
    // Key asks for the focus afresh each time, so a key that moves it sends the rest to the new
    // control.
    if (unsigned nKey = KeyFor(c)) Key(nKey);
  }
}

}  // namespace ocohost
