#include "host/ocohost/os/output_file.h"

#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "host/ocohost/os/file_identity.h"

namespace ocohost {

namespace {

std::string TempPath(const std::string& strPath) { return strPath + ".ocohost-tmp"; }

}  // namespace

bool WriteOutputFiles(const std::vector<OutputFile>& files, std::ostream& err) {
  std::error_code error;
  size_t nWritten = 0;
  for (; nWritten < files.size(); ++nWritten) {
    const OutputFile& file = files[nWritten];
    std::ofstream stream(TempPath(file.strPath), std::ios::binary);
    if (stream) file.write(stream);
    stream.flush();
    const bool bOk = static_cast<bool>(stream);
    stream.close();
    if (!bOk || stream.fail()) {
      err << "ocohost: cannot write " << file.strPath << "\n";
      break;
    }
  }
  if (nWritten < files.size()) {
    for (size_t i = 0; i <= nWritten && i < files.size(); ++i) {
      std::filesystem::remove(TempPath(files[i].strPath), error);
    }
    return false;
  }
  for (const OutputFile& file : files) {
    std::filesystem::rename(TempPath(file.strPath), file.strPath, error);
    if (error) {
      err << "ocohost: cannot write " << file.strPath << ": " << error.message() << "\n";
      for (const OutputFile& other : files) std::filesystem::remove(TempPath(other.strPath), error);
      return false;
    }
  }
  return true;
}

bool WriteOutputFile(const std::string& strPath, std::ostream& err,
                     const std::function<void(std::ostream&)>& write) {
  return WriteOutputFiles({OutputFile{strPath, write}}, err);
}

bool OutputsWritable(const std::vector<NamedPath>& outputs, const std::vector<NamedPath>& inputs,
                     std::ostream& err) {
  std::vector<std::pair<const NamedPath*, FileIdentity>> known;
  for (const NamedPath& input : inputs) {
    FileIdentity identity;
    if (!input.strPath.empty() && IdentifyFile(input.strPath, &identity)) {
      known.emplace_back(&input, identity);
    }
  }
  const size_t nInputs = known.size();
  std::vector<std::string> made;
  std::optional<std::string> problem;
  for (const NamedPath& output : outputs) {
    const std::string& strPath = output.strPath;
    if (strPath.empty() || strPath == "-") continue;
    std::error_code error;
    const bool bExisted = std::filesystem::exists(strPath, error);
    // Appending opens the file as writing will, without touching what an existing one holds;
    // made, a new file has the identity the file system gives it.
    const bool bOpened = std::ofstream(strPath, std::ios::binary | std::ios::app).good();
    if (bOpened && !bExisted) made.push_back(strPath);
    FileIdentity identity;
    if (!bOpened || std::filesystem::is_directory(strPath, error) ||
        !IdentifyFile(strPath, &identity)) {
      problem = "ocohost: cannot write " + strPath;
      break;
    }
    for (size_t i = 0; i < known.size() && !problem; ++i) {
      if (!(known[i].second == identity)) continue;
      const NamedPath& other = *known[i].first;
      problem = i < nInputs
                    ? "ocohost: " + output.strWhat + " " + strPath + " is " + other.strWhat + " " +
                          other.strPath + ": an output never overwrites an input"
                    : "ocohost: " + other.strWhat + " and " + output.strWhat + " name one file, " +
                          strPath + ": give each its own";
    }
    if (problem) break;
    known.emplace_back(&output, identity);
  }
  for (const std::string& strPath : made) {
    std::error_code error;
    std::filesystem::remove(strPath, error);
  }
  if (problem) err << *problem << "\n";
  return !problem;
}

bool OutputsWritable(const std::vector<std::string>& paths, std::ostream& err) {
  std::vector<NamedPath> outputs;
  for (const std::string& strPath : paths) outputs.push_back(NamedPath{"the output", strPath});
  return OutputsWritable(outputs, {}, err);
}

}  // namespace ocohost
