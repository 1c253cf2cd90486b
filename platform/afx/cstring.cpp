#include "platform/afx/cstring.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#include <new>

#ifdef _WIN32
// msvcrt's own printf rounds and spells some values differently from glibc; mingw's does not.
#define AFX_VSNPRINTF __mingw_vsnprintf
#else
#define AFX_VSNPRINTF vsnprintf
#endif

namespace {

// The header with room for the terminator right behind it, laid out like a heap buffer so that
// GetData works on both.
struct NilString {
  CStringData header;
  char chars[sizeof(long)];
};
NilString g_nil = {{-1, 0, 0}, {0}};

char* NilChars() { return g_nil.header.data(); }

// Always a real allocation, also for nAlloc == 0 (GetBuffer hands it out for writing).
CStringData* AllocRaw(int nAlloc) {
  // The bound keeps header, text and terminator together within INT_MAX.
  if (nAlloc < 0 || static_cast<size_t>(nAlloc) > INT_MAX - sizeof(CStringData) - 1) {
    throw std::bad_alloc();
  }
  void* p = malloc(sizeof(CStringData) + static_cast<size_t>(nAlloc) + 1);
  if (p == nullptr) throw std::bad_alloc();
  CStringData* d = static_cast<CStringData*>(p);
  d->nRefs = 1;
  d->nDataLength = 0;
  d->nAllocLength = nAlloc;
  d->data()[0] = '\0';
  return d;
}

// A length of zero or less gives the shared empty buffer, so the result may be written to only
// after a check of nRefs.
char* NewChars(const char* pch, int nLength) {
  if (nLength <= 0) return NilChars();
  CStringData* d = AllocRaw(nLength);
  memcpy(d->data(), pch, static_cast<size_t>(nLength));
  d->nDataLength = nLength;
  d->data()[nLength] = '\0';
  return d->data();
}

// Both lengths must be non-negative; testing against INT_MAX - a avoids the overflow that a + b
// itself could cause.
int SumLength(int a, int b) {
  if (b > INT_MAX - a) throw std::bad_alloc();
  return a + b;
}

// True for the bytes that open a double-byte character in code page 950.
inline bool IsLeadByte950(unsigned char ch) { return ch >= 0x81 && ch <= 0xFE; }

// Length of the character starting at i: a lead byte pairs with the next byte when there is one.
inline int CharLen(const char* s, int n, int i) {
  // For the bytes A4 40 41 this gives 2 at index 0 and 1 at index 2. A lead byte that ends the
  // string has no partner and counts as 1.
  return (IsLeadByte950(static_cast<unsigned char>(s[i])) && i + 1 < n) ? 2 : 1;
}

inline int Sign(int v) { return (v > 0) - (v < 0); }

inline unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

CString::CString() : m_pchData(NilChars()) {}

CString::CString(const CString& src) : m_pchData(src.m_pchData) {
  CStringData* d = GetData();
  // Relaxed order is enough to add a reference, because src already keeps the buffer alive.
  if (d->nRefs >= 0) __atomic_add_fetch(&d->nRefs, 1, __ATOMIC_RELAXED);
}

// The source is left as a valid empty string.
CString::CString(CString&& src) noexcept : m_pchData(src.m_pchData) { src.m_pchData = NilChars(); }

CString::CString(const char* psz)
    : m_pchData(NewChars(psz, psz == nullptr ? 0 : static_cast<int>(strlen(psz)))) {}

CString::CString(const char* pch, int nLength)
    : m_pchData(NewChars(pch, pch == nullptr ? 0 : nLength)) {}

CString::~CString() { Release(); }

void CString::Release() {
  CStringData* d = GetData();
  // Acquire-release order makes other threads' earlier use of the buffer complete before the last
  // holder frees it.
  if (d->nRefs >= 0 && __atomic_sub_fetch(&d->nRefs, 1, __ATOMIC_ACQ_REL) == 0) free(d);
  // Back to the empty buffer, so the string stays usable. A caller that installs a new buffer must
  // fill it before this call if the source may lie in the old one.
  m_pchData = NilChars();
}

void CString::Empty() { Release(); }

CString& CString::operator=(const CString& src) {
  // Equal pointers cover self-assignment and strings that already share. Otherwise tmp takes the
  // new reference, and after the swap its destructor drops the old one.
  if (m_pchData != src.m_pchData) {
    CString tmp(src);
    char* p = tmp.m_pchData;
    tmp.m_pchData = m_pchData;
    m_pchData = p;
  }
  return *this;
}

CString& CString::operator=(CString&& src) noexcept {
  // A swap: the old buffer goes to src and is released when src is reassigned or destroyed.
  char* p = src.m_pchData;
  src.m_pchData = m_pchData;
  m_pchData = p;
  return *this;
}

CString& CString::operator=(const char* psz) {
  AssignCopy(psz, psz == nullptr ? 0 : static_cast<int>(strlen(psz)));
  return *this;
}

// pch may point into this string's own buffer.
void CString::AssignCopy(const char* pch, int nLength) {
  if (nLength <= 0) {
    Release();
    return;
  }
  CStringData* d = GetData();
  // Written in place only when no other string sees the buffer; memmove because pch may overlap
  // it.
  if (d->nRefs == 1 && nLength <= d->nAllocLength) {
    memmove(m_pchData, pch, static_cast<size_t>(nLength));
    SetLength(nLength);
    return;
  }
  // Copy first, release second: pch may point into the buffer that Release frees.
  char* p = NewChars(pch, nLength);
  Release();
  m_pchData = p;
}

// pch may point into this string's own buffer.
void CString::Append(const char* pch, int nLength) {
  if (nLength <= 0) return;
  CStringData* d = GetData();
  int nOld = d->nDataLength;
  int nNew = SumLength(nOld, nLength);
  if (d->nRefs == 1 && nNew <= d->nAllocLength) {
    memmove(m_pchData + nOld, pch, static_cast<size_t>(nLength));
    SetLength(nNew);
    return;
  }
  int nAlloc = nNew;
  // Growth at least doubles, so repeated short appends do not reallocate each time: 100 bytes plus
  // 1 allocates 200. The first append to an empty string gets an exact fit. The INT_MAX / 2 test
  // comes first so that nOld * 2 cannot overflow.
  if (nOld > 0 && nAlloc < INT_MAX / 2 && nAlloc < nOld * 2) nAlloc = nOld * 2;
  CStringData* n = AllocRaw(nAlloc);
  memcpy(n->data(), m_pchData, static_cast<size_t>(nOld));
  memcpy(n->data() + nOld, pch, static_cast<size_t>(nLength));
  n->nDataLength = nNew;
  n->data()[nNew] = '\0';
  // Only now, since both copies above may read from the old buffer.
  Release();
  m_pchData = n->data();
}

// Gives this string a buffer of its own before an in-place change. m_pchData may move, so pointers
// taken earlier must be read again. A string of length zero is left as it is, having no characters
// to change.
void CString::CopyBeforeWrite() {
  CStringData* d = GetData();
  if (d->nRefs == 1 || d->nDataLength == 0) return;
  char* p = NewChars(m_pchData, d->nDataLength);
  Release();
  m_pchData = p;
}

// The caller must already hold the buffer alone and keep nLength within its capacity. The static
// empty buffer is skipped because all empty strings may share it.
void CString::SetLength(int nLength) {
  CStringData* d = GetData();
  if (d->nRefs < 0) return;
  d->nDataLength = nLength;
  m_pchData[nLength] = '\0';
}

CString& CString::operator+=(const CString& str) {
  Append(str.m_pchData, str.GetLength());
  return *this;
}

CString& CString::operator+=(const char* psz) {
  if (psz != nullptr) Append(psz, static_cast<int>(strlen(psz)));
  return *this;
}

CString& CString::operator+=(char ch) {
  Append(&ch, 1);
  return *this;
}

char CString::GetAt(int nIndex) const {
  // The index equal to the length is allowed and reads the terminator; SetAt refuses it.
  return (nIndex >= 0 && nIndex <= GetLength()) ? m_pchData[nIndex] : '\0';
}

void CString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args) {
  // One pass into the stack for the common short text; a longer one is sized by that same pass
  // and made again into its own buffer. Never into the old buffer: the arguments may point into it.
  char szShort[256];
  va_list probe;
  va_copy(probe, args);
  const int n = AFX_VSNPRINTF(szShort, sizeof szShort, pszFormat, probe);
  va_end(probe);
  // Empty output and a formatting error both leave the string empty.
  if (n <= 0) {
    Release();
    return;
  }
  CStringData* d = AllocRaw(n);
  // The count excludes the terminator, so 255 characters fit szShort and 256 need the second pass,
  // for which args is still unread.
  if (static_cast<size_t>(n) < sizeof szShort) {
    memcpy(d->data(), szShort, static_cast<size_t>(n));
  } else {
    va_list out;
    va_copy(out, args);
    AFX_VSNPRINTF(d->data(), static_cast<size_t>(n) + 1, pszFormat, out);
    va_end(out);
  }
  d->nDataLength = n;
  d->data()[n] = '\0';
  Release();
  m_pchData = d->data();
}

void CString::AppendFormat(const char* pszFormat, ...) {
  CString tail;
  va_list args;
  va_start(args, pszFormat);
  tail.FormatV(pszFormat, args);
  va_end(args);
  *this += tail;
}

int CString::Find(char ch, int nStart) const {
  int n = GetLength();
  if (nStart < 0) nStart = 0;
  // The walk starts at 0 even for a later nStart, because only from the start is it known which
  // bytes are second halves. In the bytes A4 5C, a search for a backslash (5C) finds nothing.
  for (int i = 0; i < n; i += CharLen(m_pchData, n, i)) {
    if (i >= nStart && m_pchData[i] == ch) return i;
  }
  return -1;
}

int CString::Find(const char* pszSub, int nStart) const {
  int n = GetLength();
  if (nStart < 0) nStart = 0;
  if (nStart > n) return -1;
  size_t nSub = pszSub == nullptr ? 0 : strlen(pszSub);
  if (nSub > static_cast<size_t>(n)) return -1;
  // An empty pszSub matches at the first character boundary from nStart on, the end included: on
  // "abc" with nStart 3 the result is 3.
  int nLast = n - static_cast<int>(nSub);
  for (int i = 0; i <= nLast; i += (i < n ? CharLen(m_pchData, n, i) : 1)) {
    if (i >= nStart && memcmp(m_pchData + i, pszSub, nSub) == 0) return i;
  }
  return -1;
}

// Goes forward and remembers the last hit, since a backward walk could not tell a second byte from
// a single one.
int CString::ReverseFind(char ch) const {
  int n = GetLength();
  int nFound = -1;
  for (int i = 0; i < n; i += CharLen(m_pchData, n, i)) {
    if (m_pchData[i] == ch) nFound = i;
  }
  return nFound;
}

// Counts here and in Mid and Right are bytes, not characters. A request for the whole string
// shares the buffer instead of copying.
CString CString::Left(int nCount) const {
  if (nCount <= 0) return CString();
  if (nCount >= GetLength()) return *this;
  return CString(m_pchData, nCount);
}

CString CString::Mid(int nFirst) const {
  if (nFirst < 0) nFirst = 0;
  if (nFirst >= GetLength()) return CString();
  return Mid(nFirst, GetLength() - nFirst);
}

CString CString::Mid(int nFirst, int nCount) const {
  int n = GetLength();
  if (nFirst < 0) nFirst = 0;
  if (nCount <= 0 || nFirst >= n) return CString();
  // Compared by subtraction, so a huge nCount cannot overflow: on "abcde", nFirst 2 with INT_MAX
  // is cut to 3 and gives "cde".
  if (nCount > n - nFirst) nCount = n - nFirst;
  if (nFirst == 0 && nCount == n) return *this;
  return CString(m_pchData + nFirst, nCount);
}

namespace {

// Walks characters so that a trail byte is never mistaken for a trimmable one.
void TrimRightSpace(CString& s) {
  int n = s.GetLength();
  const char* p = s.GetString();
  int nEnd = 0;
  for (int i = 0; i < n;) {
    int len = CharLen(p, n, i);
    if (len == 2 || !IsCSpace(p[i])) nEnd = i + len;
    i += len;
  }
  if (nEnd < n) {
    s.GetBuffer(0);
    s.ReleaseBuffer(nEnd);
  }
}

void TrimLeftSpace(CString& s) {
  int n = s.GetLength();
  const char* p = s.GetString();
  int nStart = 0;
  while (nStart < n && CharLen(p, n, nStart) == 1 && IsCSpace(p[nStart])) ++nStart;
  if (nStart > 0) {
    char* w = s.GetBuffer(0);
    memmove(w, w + nStart, static_cast<size_t>(n - nStart));
    s.ReleaseBuffer(n - nStart);
  }
}

}  // namespace

CString& CString::Trim() {
  TrimRightSpace(*this);
  TrimLeftSpace(*this);
  return *this;
}

CString& CString::MakeLower() {
  CopyBeforeWrite();
  int n = GetLength();
  for (int i = 0; i < n; i += CharLen(m_pchData, n, i)) {
    if (m_pchData[i] >= 'A' && m_pchData[i] <= 'Z') m_pchData[i] += 'a' - 'A';
  }
  return *this;
}

int CString::Compare(const char* psz) const {
  if (psz == nullptr) psz = "";
  int n = GetLength();
  int nOther = static_cast<int>(strlen(psz));
  int r = memcmp(m_pchData, psz, static_cast<size_t>(n < nOther ? n : nOther));
  // The bytes compare as unsigned, and a common prefix leaves the length to decide: "ab" against
  // "abc" gives -1.
  return r != 0 ? Sign(r) : Sign(n - nOther);
}

int CString::CompareNoCase(const char* psz) const {
  if (psz == nullptr) psz = "";
  int n = GetLength();
  int nOther = static_cast<int>(strlen(psz));
  int nMin = n < nOther ? n : nOther;
  // While the two agree, their character boundaries agree too (folding never touches a lead byte),
  // so this string's boundaries tell which bytes are trail bytes for both.
  for (int i = 0; i < nMin;) {
    int len = CharLen(m_pchData, n, i);
    unsigned char a = static_cast<unsigned char>(m_pchData[i]);
    unsigned char b = static_cast<unsigned char>(psz[i]);
    if (len == 1) {
      a = FoldAscii(a);
      b = FoldAscii(b);
    }
    if (a != b) return a < b ? -1 : 1;
    // The second byte is compared unfolded, because there 41 and 61 belong to different
    // characters.
    if (len == 2 && i + 1 < nMin) {
      a = static_cast<unsigned char>(m_pchData[i + 1]);
      b = static_cast<unsigned char>(psz[i + 1]);
      if (a != b) return a < b ? -1 : 1;
    }
    i += len;
  }
  return Sign(n - nOther);
}

int CString::Delete(int nIndex, int nCount) {
  int n = GetLength();
  if (nIndex < 0) nIndex = 0;
  if (nCount <= 0 || nIndex >= n) return n;
  // On "abcde", nIndex 3 with nCount 10 removes 2 and leaves "abc".
  if (nCount > n - nIndex) nCount = n - nIndex;
  CopyBeforeWrite();
  memmove(m_pchData + nIndex, m_pchData + nIndex + nCount,
          static_cast<size_t>(n - nIndex - nCount));
  SetLength(n - nCount);
  return GetLength();
}

char* CString::GetBuffer(int nMinBufLength) {
  const CStringData* d = GetData();
  // The static empty buffer has a negative count and fails this test, so the caller gets memory it
  // may write.
  if (d->nRefs == 1 && nMinBufLength <= d->nAllocLength) return m_pchData;
  return GrowBuffer(nMinBufLength);
}

char* CString::GrowBuffer(int nMinBufLength) {
  CStringData* d = GetData();
  if (nMinBufLength < 0) nMinBufLength = 0;
  if (d->nRefs == 1 && nMinBufLength <= d->nAllocLength) return m_pchData;
  int nKeep = d->nDataLength;
  // Never smaller than the present text, which is kept even when less is asked for.
  CStringData* n = AllocRaw(nMinBufLength > nKeep ? nMinBufLength : nKeep);
  memcpy(n->data(), m_pchData, static_cast<size_t>(nKeep) + 1);
  n->nDataLength = nKeep;
  Release();
  m_pchData = n->data();
  return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
  CStringData* d = GetData();
  // The common case, a known length in a private buffer. A negative or too large length goes to
  // ReleaseSharedBuffer.
  if (d->nRefs == 1 && nNewLength >= 0 && nNewLength <= d->nAllocLength) {
    d->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    return;
  }
  ReleaseSharedBuffer(nNewLength);
}

void CString::ReleaseSharedBuffer(int nNewLength) {
  CStringData* d = GetData();
  if (d->nRefs < 0) return;
  // A copy made here is never the shared empty buffer: its length is set in place.
  if (d->nRefs != 1) {
    CopyBeforeWrite();
    d = GetData();
  }
  if (nNewLength < 0) {
    // A negative length means up to the first NUL; the search stops at the capacity if the caller
    // wrote none.
    const void* nul = memchr(m_pchData, '\0', static_cast<size_t>(d->nAllocLength));
    nNewLength =
        nul ? static_cast<int>(static_cast<const char*>(nul) - m_pchData) : d->nAllocLength;
  }
  if (nNewLength > d->nAllocLength) nNewLength = d->nAllocLength;
  d->nDataLength = nNewLength;
  m_pchData[nNewLength] = '\0';
}

CString operator+(const CString& a, const CString& b) {
  // r shares a's buffer at first; appending then finds it shared and allocates, so a keeps its
  // text.
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
