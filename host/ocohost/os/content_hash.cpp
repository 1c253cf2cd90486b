// The content hash: 8-byte little-endian words, each mixed in with a multiply and a rotation,
// the tail and the length folded in at the end, then a final avalanche.
#include "host/ocohost/os/content_hash.h"

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <vector>

#include "host/ocohost/os/paths.h"

namespace ocohost {

namespace {

const uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
const uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

uint64_t LoadLittle(const unsigned char* p) {
  uint64_t w = 0;
  for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
  return w;
}

uint64_t Avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime1;
  h ^= h >> 32;
  return h;
}

}  // namespace

void ContentHash::Word(uint64_t w) {
  m_h ^= Rotl(w * kPrime2, 31) * kPrime1;
  m_h = Rotl(m_h, 27) * kPrime1 + kPrime2;
}

void ContentHash::Update(const void* pData, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(pData);
  m_nSize += n;
  while (n > 0 && m_nPending > 0) {
    m_pending[m_nPending++] = *p++;
    --n;
    if (m_nPending == 8) {
      Word(LoadLittle(m_pending));
      m_nPending = 0;
    }
  }
  for (; n >= 8; n -= 8, p += 8) Word(LoadLittle(p));
  memcpy(m_pending, p, n);
  m_nPending += n;
}

uint64_t ContentHash::Digest() const {
  ContentHash copy = *this;
  unsigned char tail[8] = {};
  memcpy(tail, m_pending, m_nPending);
  // A tail of zero bytes must not read as a shorter input: the length follows.
  if (m_nPending > 0) copy.Word(LoadLittle(tail));
  copy.Word(m_nSize);
  return Avalanche(copy.m_h);
}

std::string HashText(uint64_t nHash) {
  char sz[17];
  snprintf(sz, sizeof sz, "%016llx", static_cast<unsigned long long>(nHash));
  return sz;
}

bool HashFile(const std::string& strPath, uint64_t* pHash, uint64_t* pSize) {
  std::ifstream in(FsPath(strPath), std::ios::binary);
  if (!in) return false;
  ContentHash hash;
  std::vector<char> buffer(1 << 20);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    hash.Update(buffer.data(), static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return false;
  *pHash = hash.Digest();
  *pSize = hash.Size();
  return true;
}

}  // namespace ocohost
