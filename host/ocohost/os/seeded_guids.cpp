/*
 * Produces a repeatable sequence of version-4 GUIDs from a single global state that Start seeds.
 * Each GUID advances that state twice, so the order of the requests decides which GUID each one
 * gets.
 */
#include "host/ocohost/os/seeded_guids.h"

namespace ocohost {

namespace {

uint64_t g_nState = 0;

uint64_t SplitMix64() {
  uint64_t z = (g_nState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void NextSeededGuid(GUID* pGuid) {
  const uint64_t a = SplitMix64();
  const uint64_t b = SplitMix64();
  pGuid->Data1 = static_cast<uint32_t>(a >> 32);
  pGuid->Data2 = static_cast<uint16_t>(a >> 16);
  // Keeps the low 12 bits and sets the version digit: 0xABCD becomes 0x4BCD.
  pGuid->Data3 = static_cast<uint16_t>((a & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) pGuid->Data4[i] = static_cast<uint8_t>(b >> (56 - 8 * i));
  pGuid->Data4[0] = static_cast<uint8_t>((pGuid->Data4[0] & 0x3F) | 0x80);
}

bool SeededGuids::Start(uint64_t nSeed, std::string* pError) {
  g_nState = nSeed;
  // A second Start on the same scope only reseeds; the hook is already in place.
  if (m_bStarted) return true;
  m_bStarted = HookGuidService(pError);
  return m_bStarted;
}

SeededGuids::~SeededGuids() {
  if (m_bStarted) UnhookGuidService();
}

}  // namespace ocohost
