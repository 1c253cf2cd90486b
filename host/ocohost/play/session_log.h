// The plug-in's log as ocohost keeps it: every line counted, and written to a file when asked,
// as "HH:MM:SS level text" in UTF-8 on the session's clock (the date before the time when the
// session spans days), after a first line that names the clock's zone. A replay writes a line or
// two per tick, so the clock text is made once per second, ASCII lines skip the conversion and the
// lines reach the stream whole, a megabyte or so at a time.
#ifndef HOST_OCOHOST_PLAY_SESSION_LOG_H_
#define HOST_OCOHOST_PLAY_SESSION_LOG_H_

#include <ostream>
#include <string>

#include "platform/afx/afx.h"
#include "sdk/host_services.h"

namespace ocohost {

class SessionLog : public IHostLog {
 public:
  // The lines kept before they are written. A write ends inside a page, which the next fills
  // again: a file system that has begun writing that page back makes the next write wait for it,
  // so the pieces are large (64 KiB pieces doubled the cost of a long log on ext4).
  static constexpr size_t kPiece = 1024 * 1024;

  // pFile null: lines are only counted. bDates: each line's time carries its date.
  explicit SessionLog(std::ostream* pFile, bool bDates = false);
  ~SessionLog() { Flush(); }
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Counts the line; with a file, keeps it for the stream stamped with the session's clock now.
  // A null pText is counted and not written.
  void Write(int nLevel, CString* pText) override;
  // Hands the lines kept back to the stream (Write hands them on in pieces, not a write a
  // line). False when the stream has failed.
  bool Flush();

  // Lines written so far, whether or not they go to a file.
  long long Lines() const { return m_nLines; }

 private:
  std::ostream* m_pFile;
  bool m_bDates;
  long long m_nLines = 0;
  __time64_t m_tClock = -1;
  std::string m_strClock;  // SessionTime(m_tClock) and a blank
  std::string m_strLine;   // the bytes not yet handed to the stream, in a buffer that only grows
  size_t m_nLine = 0;      // bytes of it in use
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_PLAY_SESSION_LOG_H_
