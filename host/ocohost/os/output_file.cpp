#include "host/ocohost/os/output_file.h"

#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "host/ocohost/os/file_identity.h"
#include "host/ocohost/os/output_stream.h"
#include "host/ocohost/os/paths.h"

namespace ocohost {

bool WriteOutputFiles(const std::vector<OutputFile>& files, std::ostream& err) {
  // Every file is written beside its path first; none is put in place until all are complete.
  // What is written into as it is (a device, a FIFO) cannot be taken back, so it goes last, once
  // every other file is in place.
  std::vector<std::unique_ptr<OutputStream>> streams;
  std::vector<const OutputFile*> inPlace;
  for (const OutputFile& file : files) {
    if (WrittenInPlace(OutputTarget(file.strPath))) {
      inPlace.push_back(&file);
      continue;
    }
    streams.push_back(std::make_unique<OutputStream>(file.strPath));
    OutputStream& stream = *streams.back();
    if (!stream.Open(err)) return false;
    file.write(stream.Stream());
    if (!stream.Stream().flush()) {
      err << "ocohost: cannot write " << file.strPath << "\n";
      return false;
    }
  }
  for (const auto& stream : streams) {
    if (!stream->Commit(err)) return false;
  }
  for (const OutputFile* pFile : inPlace) {
    OutputStream stream(pFile->strPath);
    if (!stream.Open(err)) return false;
    pFile->write(stream.Stream());
    if (!stream.Commit(err)) return false;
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
    const bool bExisted = std::filesystem::exists(FsPath(strPath), error);
    // Appending opens the file as writing will, without touching what an existing one holds;
    // made, a new file has the identity the file system gives it. A device or a FIFO is not
    // opened here: a FIFO would wait for its reader.
    const bool bOpened = WrittenInPlace(strPath) ||
                         std::ofstream(FsPath(strPath), std::ios::binary | std::ios::app).good();
    if (bOpened && !bExisted) made.push_back(OutputTarget(strPath));
    FileIdentity identity;
    if (!bOpened || std::filesystem::is_directory(FsPath(strPath), error) ||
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
    std::filesystem::remove(FsPath(strPath), error);
  }
  if (problem) err << *problem << "\n";
  return !problem;
}

bool OutputsWritable(const std::vector<std::string>& paths, std::ostream& err) {
  std::vector<NamedPath> outputs;
  // With no inputs passed, the only clash this form can report is between two outputs, both called
  // "the output".
  for (const std::string& strPath : paths) outputs.push_back(NamedPath{"the output", strPath});
  return OutputsWritable(outputs, {}, err);
}

}  // namespace ocohost
