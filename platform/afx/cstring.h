// CString: the framework's 8-bit string, code page 950.
//
// One pointer wide: m_pchData points at the characters, which follow a CStringData header in the
// same allocation. Buffers are reference-counted and shared between copies; every writer first
// makes its own copy (copy-on-write), GetBuffer included. Every allocation and release happens
// inside this library, so strings may be handed between modules by value.
//
// Positions and lengths count bytes. Searches know CP950 double-byte characters (lead byte
// 0x81-0xFE followed by any byte): a match never starts on a trail byte, and a lead byte at the
// very end stands alone. No operation reads past GetLength(), whatever the bytes are.
//
// Thread safety: like an int; distinct objects may be used from distinct threads, also when
// they share a buffer.
#ifndef PLATFORM_AFX_CSTRING_H_
#define PLATFORM_AFX_CSTRING_H_

#include <stdarg.h>
#include <stddef.h>
#include <string.h>

#include <windows.h>

#ifdef _WIN32
// The implementation formats with mingw's own printf, which takes both %lld and %I64d.
#define AFX_PRINTF_FORMAT(fmt, first) __attribute__((format(ms_printf, fmt, first)))
#else
#define AFX_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#endif

struct CStringData {
  long nRefs;  // -1: the shared empty buffer, never freed
  int nDataLength;
  int nAllocLength;  // bytes available for characters, not counting the terminator
  char* data() { return reinterpret_cast<char*>(this + 1); }
};

class CString {
 public:
  CString();
  CString(const CString& src);
  CString(CString&& src) noexcept;
  CString(const char* psz);  // null gives the empty string
  // The first nLength bytes of pch, NULs included; "" for a null pch or nLength <= 0.
  CString(const char* pch, int nLength);
  ~CString();

  CString& operator=(const CString& src);
  CString& operator=(CString&& src) noexcept;
  CString& operator=(const char* psz);

  CString& operator+=(const CString& str);
  CString& operator+=(const char* psz);
  CString& operator+=(char ch);

  int GetLength() const { return GetData()->nDataLength; }
  bool IsEmpty() const { return GetLength() == 0; }
  // "" afterwards; the buffer is let go (shared copies keep theirs).
  void Empty();

  operator const char*() const { return m_pchData; }
  const char* GetString() const { return m_pchData; }
  // The byte at nIndex; '\0' at GetLength() and outside the string.
  char GetAt(int nIndex) const;
  char operator[](int nIndex) const { return GetAt(nIndex); }

  // printf rules. The arguments may refer to this string itself.
  void Format(const char* pszFormat, ...) AFX_PRINTF_FORMAT(2, 3);
  void FormatV(const char* pszFormat, va_list args) AFX_PRINTF_FORMAT(2, 0);
  void AppendFormat(const char* pszFormat, ...) AFX_PRINTF_FORMAT(2, 3);

  // Position of the first match that starts at or after nStart on a character boundary, or -1.
  // nStart < 0 counts as 0; nStart past the end gives -1. An empty substring matches at the first
  // boundary at or after nStart.
  int Find(char ch, int nStart = 0) const;
  int Find(const char* pszSub, int nStart = 0) const;
  // Position of the last ch that starts a character, or -1.
  int ReverseFind(char ch) const;

  // Cuts clamp: a negative count gives "", a count past the end stops at the end, a negative
  // start counts as 0, a start past the end gives "".
  CString Left(int nCount) const;
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;

  // Whitespace at both ends, the C locale's: space, \t \n \v \f \r. Only single-byte
  // characters are trimmed; a trail byte is never taken for one.
  CString& Trim();

  // ASCII letters only; bytes of double-byte characters are left alone.
  CString& MakeLower();

  // <0, 0, >0 as unsigned bytes compare. CompareNoCase folds ASCII letters of single-byte
  // characters only.
  int Compare(const char* psz) const;
  int CompareNoCase(const char* psz) const;

  // Removes up to nCount bytes from nIndex and returns the new length; a negative nIndex counts
  // as 0, and nothing is removed from past the end or for nCount <= 0.
  int Delete(int nIndex, int nCount = 1);

  // A private, writable buffer of at least nMinBufLength characters plus terminator. Call
  // ReleaseBuffer before any other operation; -1 takes the length up to the first NUL.
  char* GetBuffer(int nMinBufLength = 0);
  void ReleaseBuffer(int nNewLength = -1);

  // The string table entry of the current module state; FALSE (and "") when absent. On win32 in
  // the system's ANSI code page, as the framework's 8-bit string loads it.
  BOOL LoadString(UINT nID);

 private:
  CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
  void Release();
  void AssignCopy(const char* pch, int nLength);
  void Append(const char* pch, int nLength);
  void CopyBeforeWrite();
  void SetLength(int nLength);
  // GetBuffer and ReleaseBuffer beyond a buffer of the string's own with the room: apart, so
  // that the common case saves no registers.
  char* GrowBuffer(int nMinBufLength);
  void ReleaseSharedBuffer(int nNewLength);

  char* m_pchData;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);

inline bool operator==(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() && memcmp(a.GetString(), b.GetString(), a.GetLength()) == 0;
}
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

#endif  // PLATFORM_AFX_CSTRING_H_
