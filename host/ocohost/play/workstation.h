// The workstation side of ocohost: loads the plug-in through its two exports, owns the order
// window that holds the plug-in's panel, and fills the panel as a user does, with clicks and keys
// that go through the host's message loop (every queued message is offered to ReceiveMsg before
// it is dispatched). It makes the session's task with MakeTask and, at a restart, releases the
// rule, opens a new one, loads the stored string into its panel (LoadParam) and rebuilds the task
// with MakeTaskFromParam.
//
// The plug-in's message boxes are answered with OK and reported on the timeline. One thread:
// the one that made the windows.
#ifndef HOST_OCOHOST_PLAY_WORKSTATION_H_
#define HOST_OCOHOST_PLAY_WORKSTATION_H_

#include <string>

#include <windows.h>

#include "host/kit/host_objects.h"
#include "host/kit/order_settings.h"
#include "host/ocohost/play/replay.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/events/timeline.h"
#include "sdk/trade_rule.h"

namespace ocohost {

// The exports as a host finds them (C linkage, the C calling convention).
typedef ITradeRule* (*PFN_GetTradeRule)(HWND hOwner, IRuleHost* pHost, void* pReserved,
                                        HWND hParent);
typedef BOOL (*PFN_ReceiveMsg)(MSG* pMsg);

// The plug-in module's file as the build names it: in the build's module folder next to the
// executable's, or beside the executable, whichever exists first; else the build's own path.
std::string DefaultModulePath();

// Fills the host kit's registry with the session's exchanges, ladders and symbols, and empties
// the quote proxy: what a workstation knows of its symbols before it loads a rule.
void FillRegistry(const Session& session);

class Workstation : public TaskMaker {
 public:
  // Nothing is loaded until Open. session, host and timeline must outlive the workstation; the
  // plug-in's events go on timeline.
  Workstation(const Session& session, hostkit::KitRuleHost& host, Timeline& timeline);
  // Close.
  ~Workstation() override;
  Workstation(const Workstation&) = delete;
  Workstation& operator=(const Workstation&) = delete;

  // Loads the module, makes the order window and opens a rule object with its panel filled as
  // the session says. False with *pError, everything closed again, when the module, its exports
  // or a rule object cannot be had.
  bool Open(const std::string& strModulePath, std::string* pError);
  // Releases the rule, destroys the window, unloads the module (message boxes no longer
  // answered). Tasks must be released first. Safe to call again, or without Open.
  void Close();

  ITradeTask* MakeTask() override;
  ITradeTask* RemakeTask(const CString& strStored, int* pbSending) override;

  // Releases the rule object and its panel; the tasks it made live on, and RemakeTask opens a
  // rule again. A host of many conditions keeps no panel it no longer shows.
  void ReleaseRule();
  // ReleaseRule, and the order window destroyed too: a host of many conditions keeps no window
  // per condition. RemakeTask makes it again.
  void Park();

  // The open rule object and its panel window; null when there is none.
  ITradeRule* Rule() const { return m_pRule; }
  HWND Panel() const;
  // The text of a panel control, CP950; "" when the panel has no control nID.
  std::string ControlText(int nID) const;
  // Whether the panel's check box nID is checked; false when there is no such control.
  bool IsChecked(int nID) const;

 private:
  // A new rule object, its panel placed and set to the session's DPI and ordered symbol; false
  // when the module gives none.
  bool OpenRule();
  // The hidden order window that holds the panel; false when none can be made.
  bool MakeFrame();
  // The panel filled as the session's user fills it (FillPanel), then its contents as a PANEL
  // event and the message boxes shown since the last call as MESSAGE events.
  void FillPanel();
  void DescribePanel();
  void Messages();

  // The host's message loop, until the queue is empty, a WM_QUIT or a bounded number of
  // messages (a panel that keeps posting to itself cannot hang the host).
  void Pump();
  // A user's input, posted and pumped: a click in the middle of control nID (nothing without
  // it), a key down and up on the focus (nothing without one), text as unshifted keys of a US
  // keyboard (a letter types in lower case; a character without such a key is skipped).
  void Click(int nID);
  void Key(unsigned nVirtualKey);
  void Type(const std::string& strText);

  const Session& m_session;
  hostkit::KitRuleHost& m_host;
  Timeline& m_timeline;
  hostkit::KitOrderSettings m_settings;
  void* m_hModule = nullptr;
  PFN_GetTradeRule m_pfnGetTradeRule = nullptr;
  PFN_ReceiveMsg m_pfnReceiveMsg = nullptr;
  HWND m_hFrame = nullptr;
  ITradeRule* m_pRule = nullptr;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_PLAY_WORKSTATION_H_
