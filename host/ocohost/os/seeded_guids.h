// --seed: the GUIDs the plug-in asks of the platform's GUID service (CoCreateGuid) come from a
// generator seeded by the user, so that two runs of a session give the same task and batch
// texts, on either target. The plug-in is not touched: natively winlite takes a hook; on Windows
// the service's entry in ole32 is redirected for as long as the scope lives.
//
// One scope at a time, on the host's one thread.
#ifndef HOST_OCOHOST_OS_SEEDED_GUIDS_H_
#define HOST_OCOHOST_OS_SEEDED_GUIDS_H_

#include <stdint.h>

#include <string>

#include <windows.h>

namespace ocohost {

class SeededGuids {
 public:
  SeededGuids() = default;
  // Gives the GUID service back to the platform when Start replaced it.
  ~SeededGuids();
  SeededGuids(const SeededGuids&) = delete;
  SeededGuids& operator=(const SeededGuids&) = delete;

  // From now on every GUID comes from the generator, started afresh from nSeed (a second Start
  // only restarts it). False, with *pError saying why, when the service cannot be replaced.
  bool Start(uint64_t nSeed, std::string* pError);

 private:
  bool m_bStarted = false;
};

// The next GUID of the seeded sequence: a version-4 GUID from splitmix64.
void NextSeededGuid(GUID* pGuid);

// The platform's half (guid_hook_posix.cpp, guid_hook_win32.cpp): sends CoCreateGuid to
// NextSeededGuid, and back. Hooking is false, with *pError saying why, when it cannot be done.
bool HookGuidService(std::string* pError);
void UnhookGuidService();

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_SEEDED_GUIDS_H_
