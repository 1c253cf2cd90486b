// The task's per-notification log lines, made without the framework's formatting.
//
// A line is copied piece by piece into one buffer that every task of the module reuses (all calls
// come on the host's one thread), so a line that the host's log reads without keeping it costs no
// allocation.
#ifndef SRC_TASK_LOG_LINE_H_
#define SRC_TASK_LOG_LINE_H_

#include <initializer_list>
#include <string_view>

#include "platform/afx/afx.h"

// "%.4f" of f, exactly as CString::Format writes it, into pBuffer: its length, or -1 (pBuffer
// unspecified) when it needs nSize bytes or more.
int FormatFixed4(double f, char* pBuffer, int nSize);

// The pieces joined in the shared buffer; the text stays until the next call. It may be handed to
// the host's log as it is: whatever the log does to it, the next call starts afresh.
CString& JoinLine(std::initializer_list<std::string_view> pieces);
// The same for a line's fixed head and the first nTail bytes of szTail (nTail <= kTailRoom).
constexpr size_t kTailRoom = 32;
CString& JoinLine(std::string_view head, const char (&szTail)[kTailRoom], size_t nTail);

#endif  // SRC_TASK_LOG_LINE_H_
