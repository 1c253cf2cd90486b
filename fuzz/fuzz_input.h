// A cursor over a fuzzer's input: small integers and byte runs taken from the front, zeros once
// the input is used up, so every input decodes to some run of steps.
#ifndef FUZZ_FUZZ_INPUT_H_
#define FUZZ_FUZZ_INPUT_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* pData, size_t nSize) : m_p(pData), m_nLeft(nSize) {}

  bool Empty() const { return m_nLeft == 0; }
  size_t Left() const { return m_nLeft; }

  uint8_t Byte() {
    if (m_nLeft == 0) return 0;
    --m_nLeft;
    return *m_p++;
  }
  uint32_t Word() {
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n = n << 8 | Byte();
    return n;
  }
  // Bytes up to (not including) cStop or the end; the stop byte is consumed.
  std::string Until(char cStop) {
    std::string str;
    while (m_nLeft > 0) {
      const char c = static_cast<char>(Byte());
      if (c == cStop) break;
      str.push_back(c);
    }
    return str;
  }
  std::string Rest() {
    std::string str(reinterpret_cast<const char*>(m_p), m_nLeft);
    m_p += m_nLeft;
    m_nLeft = 0;
    return str;
  }

 private:
  const uint8_t* m_p;
  size_t m_nLeft;
};

#endif  // FUZZ_FUZZ_INPUT_H_
