// A fast 64-bit hash of file contents, taken piece by piece as a file is read, so that what a
// run was played against (a session, its ticks, a sweep's grid) can be named by its bytes rather
// than its path. Not cryptographic: it tells an edited or another file from the one recorded, not
// a forgery. The same bytes give the same value on every target and in every version: the value
// is stored (state folders, sweep shards), so its definition never changes.
#ifndef HOST_OCOHOST_OS_CONTENT_HASH_H_
#define HOST_OCOHOST_OS_CONTENT_HASH_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace ocohost {

class ContentHash {
 public:
  // Adds n bytes; any split of the same bytes into Update calls gives the same Digest.
  void Update(const void* pData, size_t n);
  void Update(const std::string& str) { Update(str.data(), str.size()); }
  // Of everything added so far, its length included. Leaves the state as it is.
  uint64_t Digest() const;
  // Bytes added so far.
  uint64_t Size() const { return m_nSize; }

 private:
  void Word(uint64_t w);

  uint64_t m_h = 0x9E3779B97F4A7C15ull;
  uint64_t m_nSize = 0;
  unsigned char m_pending[8] = {};
  size_t m_nPending = 0;
};

// 16 lowercase hexadecimal digits.
std::string HashText(uint64_t nHash);

// The hash and size of a whole file, read in pieces; false, both left as they were, when it
// cannot be read.
bool HashFile(const std::string& strPath, uint64_t* pHash, uint64_t* pSize);

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_CONTENT_HASH_H_
