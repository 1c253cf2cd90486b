// Test fixture of the panel suite: a visible host window, a rule made through GetTradeRule with
// the host kit's recording host objects, the panel shown inside the host, and a host message
// loop that offers every queued message to ReceiveMsg first. The caller's framework state is a
// state of the test's own, and every export is checked to give it back.
//
// The same fixture runs natively against winlite and on win32 against real controls (Wine).
#ifndef TESTS_PANEL_FIXTURE_H_
#define TESTS_PANEL_FIXTURE_H_

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "host/kit/host_objects.h"
#include "platform/afx/afx.h"
#include "src/rule/oco_rule.h"
#include "tests/message_box_capture.h"

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // GetTradeRule with this fixture's host objects; the caller's state must be current after.
  ITradeRule* NewRule(HWND hParent);
  // ReceiveMsg, checking the caller's state comes back.
  BOOL Receive(MSG* pMsg);
  // One key press on the focus window as the host's loop handles it: key-down through
  // ReceiveMsg, and when it is not swallowed TranslateMessage and DispatchMessage; then the
  // queue, and the key-up alike. Shift and Ctrl are held as asked. TRUE: the key-down was
  // swallowed.
  bool PressKey(UINT vk, bool bShift = false, bool bCtrl = false);
  // Handles every queued message as the host's loop would.
  void Pump();
  // A click on a button as the user makes it (BM_CLICK), then the queue.
  void Click(int nID);

  CkaTradeRule_Tarsel_OCO* Rule() const { return static_cast<CkaTradeRule_Tarsel_OCO*>(m_pRule); }
  HWND Panel() const { return m_pRule->GetPanelHwnd(); }
  HWND Ctl(int nID) const { return GetDlgItem(Panel(), nID); }
  std::string Text(int nID) const;
  void SetText(int nID, const std::string& strBytes);
  bool Checked(int nID) const;
  // A control's window rectangle in the panel's client coordinates.
  RECT RectOf(int nID) const;
  int FontHeightOf(int nID) const;

  hostkit::KitRuleHost m_host;
  HWND m_hHost = nullptr;
  ITradeRule* m_pRule = nullptr;
  std::unique_ptr<MessageBoxCapture> m_pBoxes;
  AFX_MODULE_STATE m_callerState;  // the host's state, as far as the plug-in can tell

 private:
  AFX_MODULE_STATE* m_pPrevState = nullptr;
};

#endif  // TESTS_PANEL_FIXTURE_H_
