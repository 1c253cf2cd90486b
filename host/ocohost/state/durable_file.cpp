#include "host/ocohost/state/durable_file.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <filesystem>

namespace ocohost {

namespace {

bool SyncAndClose(FILE* pFile) {
  bool bOk = fflush(pFile) == 0;
#ifdef _WIN32
  bOk = bOk && _commit(_fileno(pFile)) == 0;
#else
  bOk = bOk && fsync(fileno(pFile)) == 0;
#endif
  return fclose(pFile) == 0 && bOk;
}

std::string Why(const std::string& strPath) { return strPath + ": " + strerror(errno); }

}  // namespace

bool ReplaceWholeFile(const std::string& strPath, const std::string& strContent,
                      std::string* pError) {
  const std::string strTemp = strPath + ".tmp";
  FILE* pFile = fopen(strTemp.c_str(), "wb");
  if (pFile == nullptr) {
    *pError = Why(strTemp);
    return false;
  }
  const bool bWritten = fwrite(strContent.data(), 1, strContent.size(), pFile) == strContent.size();
  if (!SyncAndClose(pFile) || !bWritten) {
    *pError = Why(strTemp);
    return false;
  }
  KillPoint("store written, not renamed");
  std::error_code error;
  std::filesystem::rename(strTemp, strPath, error);
  if (error) {
    *pError = strPath + ": " + error.message();
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& strPath, std::string* pContent, bool* pbMissing) {
  *pbMissing = false;
  FILE* pFile = fopen(strPath.c_str(), "rb");
  if (pFile == nullptr) {
    *pbMissing = errno == ENOENT;
    return false;
  }
  pContent->clear();
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pFile)) > 0) pContent->append(buffer, n);
  const bool bOk = ferror(pFile) == 0;
  fclose(pFile);
  return bOk;
}

bool AppendLines(const std::string& strPath, const std::string& strLines, std::string* pError) {
  FILE* pFile = fopen(strPath.c_str(), "ab");
  if (pFile == nullptr) {
    *pError = Why(strPath);
    return false;
  }
  const bool bWritten = fwrite(strLines.data(), 1, strLines.size(), pFile) == strLines.size();
  if (!SyncAndClose(pFile) || !bWritten) {
    *pError = Why(strPath);
    return false;
  }
  return true;
}

bool ReadLines(const std::string& strPath, std::vector<std::string>* pLines, std::string* pError) {
  pLines->clear();
  std::string strContent;
  bool bMissing = false;
  if (!ReadWholeFile(strPath, &strContent, &bMissing)) {
    if (bMissing) return true;
    *pError = Why(strPath);
    return false;
  }
  size_t nStart = 0;
  for (size_t nEnd; (nEnd = strContent.find('\n', nStart)) != std::string::npos;
       nStart = nEnd + 1) {
    pLines->push_back(strContent.substr(nStart, nEnd - nStart));
  }
  return true;
}

void KillPoint(const char* pszLabel) {
  static const long s_nKillAt = [] {
    const char* psz = getenv("OCOHOST_KILL_AT");
    return psz != nullptr ? atol(psz) : 0L;
  }();
  static FILE* s_pList = [] {
    const char* psz = getenv("OCOHOST_KILL_LIST");
    return psz != nullptr ? fopen(psz, "wb") : nullptr;
  }();
  static long s_nPassed = 0;
  ++s_nPassed;
  if (s_pList != nullptr) {
    fprintf(s_pList, "%ld %s\n", s_nPassed, pszLabel);
    fflush(s_pList);
  }
  if (s_nPassed != s_nKillAt) return;
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), 137);
#else
  raise(SIGKILL);
#endif
}

}  // namespace ocohost
