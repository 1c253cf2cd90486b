// The records of a --state file: CRC32C, encoding, splitting a file into records and its header.
#include "host/ocohost/state/record_file.h"

#include <stdio.h>
#include <stdlib.h>

#include "host/ocohost/state/durable_file.h"

namespace ocohost {

namespace {

// Three fields of eight digits, each followed by a space: 3 * 9 = 27.
const size_t kHeaderBytes = 27;  // "LLLLLLLL PPPPPPPP HHHHHHHH "

const uint32_t* CrcTable() {
  static uint32_t s_table[256];
  // Initialising a static local runs the lambda once, even with several threads calling, so the
  // table is full before anyone reads it. The constant is the Castagnoli polynomial with its bits
  // reversed, as the right shifts require.
  static const bool s_bMade = [] {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? (c >> 1) ^ 0x82F63B78u : c >> 1;
      s_table[i] = c;
    }
    return true;
  }();
  (void)s_bMade;
  return s_table;
}

// Eight digits and the terminating null fill the nine bytes. The digits are lowercase, the only
// case ParseHex8 accepts.
std::string Hex8(uint32_t n) {
  char sz[9];
  snprintf(sz, sizeof sz, "%08x", n);
  return sz;
}

// The caller must make sure that eight bytes exist from nAt on. *pn stays untouched on failure.
bool ParseHex8(const std::string& str, size_t nAt, uint32_t* pn) {
  uint32_t n = 0;
  for (size_t i = nAt; i < nAt + 8; ++i) {
    const char c = str[i];
    const int nDigit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (nDigit < 0) return false;
    n = (n << 4) | static_cast<uint32_t>(nDigit);
  }
  *pn = n;
  return true;
}

std::string Damaged(const std::string& strPath, size_t nRecord, const std::string& strWhat) {
  return strPath + ": record " + std::to_string(nRecord) + " " + strWhat +
         ": the folder is damaged and is not resumed from";
}

}  // namespace

uint32_t Crc32c(const void* pData, size_t n) {
  const uint32_t* pTable = CrcTable();
  const unsigned char* p = static_cast<const unsigned char*>(pData);
  // Starts from all ones and is inverted at the end, so no bytes at all give 0, the checksum of an
  // empty payload.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = pTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string EncodeRecord(const std::string& strPayload) {
  // The length has 32 bits, so a payload must stay below 4 GiB. The payload "abc" makes a record
  // of 27 + 3 + 1 = 31 bytes that begins with "00000003 ".
  const std::string strHead = Hex8(static_cast<uint32_t>(strPayload.size())) + " " +
                              Hex8(Crc32c(strPayload.data(), strPayload.size()));
  return strHead + " " + Hex8(Crc32c(strHead.data(), strHead.size())) + " " + strPayload + "\n";
}

bool DecodeRecords(const std::string& strContent, const std::string& strPath, bool bTornAllowed,
                   RecordFile* pFile, std::string* pError) {
  pFile->records.clear();
  pFile->nWhole = 0;
  pFile->bTorn = false;
  size_t nAt = 0;
  while (nAt < strContent.size()) {
    const size_t nRecord = pFile->records.size() + 1;
    const size_t nLeft = strContent.size() - nAt;
    uint32_t nLength = 0, nCrc = 0, nHeadCrc = 0;
    // The header is proved before its length is used; otherwise a damaged length pointing past the
    // end would pass for a torn record and whole records after it could be cut away. The 17 bytes
    // checked are the length, a space and the payload's checksum.
    if (nLeft >= kHeaderBytes) {
      if (!ParseHex8(strContent, nAt, &nLength) || !ParseHex8(strContent, nAt + 9, &nCrc) ||
          !ParseHex8(strContent, nAt + 18, &nHeadCrc) || strContent[nAt + 8] != ' ' ||
          strContent[nAt + 17] != ' ' || strContent[nAt + 26] != ' ' ||
          Crc32c(strContent.data() + nAt, 17) != nHeadCrc) {
        *pError = Damaged(strPath, nRecord, "has a damaged header");
        return false;
      }
    }
    // The 1 is the closing newline. A payload of 5 bytes needs 27 + 5 + 1 = 33, so with 32 left
    // the record is torn.
    if (nLeft < kHeaderBytes || nLeft < kHeaderBytes + nLength + 1) {
      if (!bTornAllowed) {
        *pError = Damaged(strPath, nRecord, "is cut short");
        return false;
      }
      // Success, with the records before the torn one kept and nWhole at the end of the last whole
      // one, which is where the caller may cut the file.
      pFile->bTorn = true;
      return true;
    }
    const char* pPayload = strContent.data() + nAt + kHeaderBytes;
    // The test above guarantees that the byte after the payload exists. Records are divided by
    // length, not by newlines, so a payload may itself contain newlines.
    if (Crc32c(pPayload, nLength) != nCrc || pPayload[nLength] != '\n') {
      *pError = Damaged(strPath, nRecord, "does not match its checksum");
      return false;
    }
    pFile->records.emplace_back(pPayload, nLength);
    nAt += kHeaderBytes + nLength + 1;
    pFile->nWhole = nAt;
  }
  return true;
}

std::string HeaderPayload(const std::string& strKind, const std::string& strFolderId) {
  // ReadRecordFile takes this apart with sscanf, so neither kind nor folder id may contain white
  // space.
  return "ocohost state " + std::to_string(kStateVersion) + " " + strKind + " " + strFolderId;
}

bool ReadRecordFile(const std::string& strPath, const std::string& strKind, bool bTornAllowed,
                    RecordFile* pFile, std::string* pFolderId, bool* pbMissing, std::string* pError,
                    int* pnVersion) {
  std::string strContent;
  if (!ReadWholeFile(strPath, &strContent, pbMissing)) {
    *pError = strPath + (*pbMissing ? ": missing" : ": cannot be read") +
              ": the folder is damaged and is not resumed from";
    return false;
  }
  // The layouts before this one began with a line of text.
  const char kOldStore[] = "ocohost task store ";
  // Tested before decoding, which would call such a file's first line a damaged header. The - 1
  // leaves out the literal's null byte.
  if (strContent.compare(0, sizeof kOldStore - 1, kOldStore) == 0) {
    const std::string strVersion = strContent.substr(sizeof kOldStore - 1, 1);
    *pError = strPath + ": written by an older ocohost (task store " + strVersion +
              "), whose folders this one does not read: play the session again without this "
              "folder, or give a new one";
    return false;
  }
  if (!DecodeRecords(strContent, strPath, bTornAllowed, pFile, pError)) return false;
  // Reached by a file of no bytes and, where a torn record is allowed, by one whose very first
  // record is torn. Past this point front() is valid.
  if (pFile->records.empty()) {
    *pError = strPath +
              ": empty, without its header: the folder is damaged and is not resumed "
              "from";
    return false;
  }
  const std::string& strHeader = pFile->records.front();
  const std::string strPrefix = "ocohost state ";
  int nVersion = 0;
  char szKind[16] = {};
  char szFolder[40] = {};
  // The widths 15 and 39 leave room for the null byte in the buffers of 16 and 40.
  if (strHeader.compare(0, strPrefix.size(), strPrefix) != 0 ||
      sscanf(strHeader.c_str() + strPrefix.size(), "%d %15s %39s", &nVersion, szKind, szFolder) !=
          3) {
    *pError = strPath +
              ": record 1 is no header of ocohost's: the folder is damaged and is not "
              "resumed from";
    return false;
  }
  // Comes before the kind is compared, so a file of another layout is reported as that and not as
  // damage.
  if (nVersion < kOldestStateVersion || nVersion > kStateVersion) {
    *pError = strPath + ": written by an ocohost of state layout " + std::to_string(nVersion) +
              ", not " + std::to_string(kStateVersion) +
              ": play the session again without this folder, or give a new one";
    return false;
  }
  // Catches a file put in another's place, such as a journal where the market's part belongs.
  if (strKind != szKind) {
    *pError = strPath + ": holds a " + szKind + ", not a " + strKind +
              ": the folder is damaged and is not resumed from";
    return false;
  }
  *pFolderId = szFolder;
  // The outputs are set once all checks have passed. Whether the folder id is the expected one is
  // left to the caller, as MarketLedger::ReadPart does.
  if (pnVersion != nullptr) *pnVersion = nVersion;
  return true;
}

}  // namespace ocohost
