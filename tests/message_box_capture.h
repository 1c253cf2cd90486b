// Test helper: captures the message boxes shown on this thread and dismisses each with IDOK, so
// a suite never blocks. Natively winlite records the call; on win32 a thread-local CBT hook sees
// the real box as it activates, reads it and closes it.
#ifndef TESTS_MESSAGE_BOX_CAPTURE_H_
#define TESTS_MESSAGE_BOX_CAPTURE_H_

#include <windows.h>

#include <string>
#include <vector>

struct CapturedBox {
  HWND hOwner = nullptr;
  std::string strText;          // CP950 bytes
  std::string strCaption;       // CP950 bytes
  HWND hFocusBefore = nullptr;  // the focus just before the box came up
  UINT uType = 0;               // the flags; native only (0 on win32, where the box hides them)
};

class MessageBoxCapture {
 public:
  MessageBoxCapture();
  ~MessageBoxCapture();
  MessageBoxCapture(const MessageBoxCapture&) = delete;
  MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

  const std::vector<CapturedBox>& Boxes() const;
  void Clear();
};

#endif  // TESTS_MESSAGE_BOX_CAPTURE_H_
