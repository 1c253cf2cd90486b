// The layout of the three files of a --state folder: records that each carry their length and
// CRC32C, so that a file says where it is damaged, and a first record that names the file's
// kind, the layout's version and the folder it belongs to.
//
//   record  = LLLLLLLL " " PPPPPPPP " " HHHHHHHH " " payload "\n"
//
// L: the payload's length, P: its CRC32C, H: the CRC32C of "LLLLLLLL PPPPPPPP" (in lowercase
// hexadecimal), so that a damaged length is told from a record cut short. A record that runs past
// the end of the file with its header whole, or a header cut by the end, is torn: the last write
// of a writer that died. Everything else that does not check is damage.
#ifndef HOST_OCOHOST_STATE_RECORD_FILE_H_
#define HOST_OCOHOST_STATE_RECORD_FILE_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace ocohost {

// The layout's version, which new files get. Files of kOldestStateVersion and after are read
// (layout 3: its orders without what rebuilds them, its executions in the folder, its task file
// the whole store; a folder of it is carried on in this one); others are refused.
const int kStateVersion = 4;
const int kOldestStateVersion = 3;

// The CRC32C (Castagnoli) of the n bytes at pData.
uint32_t Crc32c(const void* pData, size_t n);

// The record of strPayload: its header, the payload and the newline.
std::string EncodeRecord(const std::string& strPayload);

struct RecordFile {
  std::vector<std::string> records;  // the payloads, the header's first
  uint64_t nWhole = 0;               // the bytes of the whole records
  bool bTorn = false;                // a torn record follows them
};

// Splits strContent (the file strPath) into its records. A torn last record is reported as
// such when bTornAllowed, and is damage otherwise. False with *pError naming the file and the
// record (from 1, the header being record 1) and what is wrong.
bool DecodeRecords(const std::string& strContent, const std::string& strPath, bool bTornAllowed,
                   RecordFile* pFile, std::string* pError);

// The header record's payload: "ocohost state VERSION KIND FOLDER".
std::string HeaderPayload(const std::string& strKind, const std::string& strFolderId);

// Reads the file strPath of kind strKind ("task", "journal", "market") and checks its header;
// *pFolderId gets the folder identity it names. A file of another layout is refused, with the
// version that wrote it. *pbMissing when the file is not there (false then too); *pnVersion, when
// given, gets the layout the file was written in.
bool ReadRecordFile(const std::string& strPath, const std::string& strKind, bool bTornAllowed,
                    RecordFile* pFile, std::string* pFolderId, bool* pbMissing, std::string* pError,
                    int* pnVersion = nullptr);

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_RECORD_FILE_H_
